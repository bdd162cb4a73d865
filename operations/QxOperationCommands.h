#pragma once
// The view commands that start mouse operations, in one table: each row's
// ids, mode number, texts, selection request, figure-list rule, message,
// hand-over stage and enable rule; plus the mode commands of the views
// (zoom, walk-through, cursor tools ...) that share the mode numbers. One
// common flow runs every row: toggle, selection, list, default operation
// first, create, install under the mode, hand over.

#include "operations/QxOperationFigureRules.h"

#include <array>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;
struct QxCommandSelectionRequest;

// A set of figure type codes (bit = code); every bit: any type.
using QxFigureTypeSet = std::uint32_t;
inline constexpr QxFigureTypeSet anyFigureType = 0xFFFFFFFFu;
constexpr QxFigureTypeSet figureTypeBit(int code) { return QxFigureTypeSet{1} << code; }
constexpr QxFigureTypeSet figureTypeSet(std::initializer_list<int> codes) {
    QxFigureTypeSet set = 0;
    for (const int code : codes)
        set |= figureTypeBit(code);
    return set;
}

// Figure type codes in the order a selection prompt names them; `any`
// accepts every type.
struct QxFigureTypeList {
    std::array<signed char, 6> codes{};
    int count = 0;
    bool any = false;

    constexpr bool empty() const { return !any && count == 0; }
};
constexpr QxFigureTypeList anyFigureTypes() {
    QxFigureTypeList list;
    list.any = true;
    return list;
}
constexpr QxFigureTypeList figureTypes(std::initializer_list<int> codes) {
    QxFigureTypeList list;
    for (const int code : codes)
        list.codes[static_cast<std::size_t>(list.count++)] = static_cast<signed char>(code);
    return list;
}

// When the figure list reaches the operation.
enum class QxHandOverStage {
    none,         // the operation takes no list
    constructor,  // through its constructor
    before,       // before it is put in place
    placed,       // put in place, before its mode is set
    after,        // after its mode is set
};

// What decides the update rule's enabled state.
enum class QxOperationEnable {
    always,       // always enabled
    figureTypes,  // a visible figure of the row's enable types at the last count
    never,        // the operation is not in this program yet
    textures,     // the document holds at least one texture
};

enum class QxOperationRowKind {
    member,       // a command of the family, run by the common flow
    placement,    // an add command: toggle, default first, create, install
    special,      // a member whose flow the command writes out itself
    viewTool,     // a view tool's mode command, started by its own command
};

// The tool bar a row's button goes on.
enum class QxOperationBar { none, main, addFigure, mouse };

struct QxOperationCommand {
    int id = 0;
    // The same command in "細分割曲面(&D)"; 0 when there is none.
    int secondId = 0;
    // -1: the command does not change the mouse operation.
    int mode = 0;
    const char16_t* menuText = u"";
    const char16_t* prompt = u"";
    QxOperationRowKind kind = QxOperationRowKind::member;
    // The selection request; both empty: no selection step.
    QxFigureTypeList wholeTypes{};
    QxFigureTypeList partialTypes{};
    QxFigureListRule rule = QxFigureListRule::asSelected;
    // Shown when the rule leaves the list empty.
    const char16_t* emptyMessage = nullptr;
    QxHandOverStage handOver = QxHandOverStage::none;
    QxOperationEnable enable = QxOperationEnable::figureTypes;
    QxFigureTypeSet enableTypes = anyFigureType;
    // Choosing the command while its mode runs ends the operation.
    bool toggles = true;
    // The item is checked while its mode is current.
    bool checkedInMode = true;
    // Menu path (top menu, sub-menu; null ends it) of the id and the second id.
    const char16_t* place[2] = {nullptr, nullptr};
    const char16_t* secondPlace[2] = {nullptr, nullptr};
    QxOperationBar bar = QxOperationBar::mouse;
};

// Every row, members first; each mode number appears once.
std::span<const QxOperationCommand> operationCommands();
// By either of its ids; null when the id is not in the table.
const QxOperationCommand* findOperationCommand(int id);

// The selection step's request of a row.
QxCommandSelectionRequest operationSelectionRequest(const QxOperationCommand& row);
bool hasSelectionStep(const QxOperationCommand& row);

// The update rule: checked in the row's mode, enabled by the last recount's
// figure counts (never walks the figures).
struct QxOperationCommandState {
    bool enabled = false;
    bool checked = false;
};
QxOperationCommandState operationCommandState(const CMy3DViewDoc& document, int currentMode,
                                              const QxOperationCommand& row);

// The common flow of a member or placement row given by either id. False
// when the command only ended its running operation, was cancelled, found
// no figures (its message shown) or has no operation here.
bool runOperationCommand(CMy3DViewDoc& document, QxViewManagerServices& views, int id);
// True when the program has the row's operation (the command is wired).
bool isOperationCommandAvailable(const QxOperationCommand& row);

// The start of a special row whose operation lives above this library (the
// texture placement of mode 28): run after the selection step, false when it
// started nothing. Installed at start-up; an empty function removes it.
using QxSpecialOperationStart = std::function<bool(CMy3DViewDoc&, QxViewManagerServices&)>;
void installSpecialOperationStart(int mode, QxSpecialOperationStart start);
