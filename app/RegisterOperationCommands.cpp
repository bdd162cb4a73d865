/*
 * Turns the rows of the operation command table into registry commands and menu placements. Both
 * passes use the same filter on the row kind, so a placement is made only for a row that is also
 * registered. Handlers and update rules work on the document and view manager passed in, which
 * must outlive the registry's commands.
 */
#include "app/RegisterOperationCommands.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "operations/QxOperationCommands.h"
#include "view/QxCommandRegistry.h"

namespace {

// Rows of any other kind get neither a command nor a placement here.
bool isStartedHere(const QxOperationCommand& row) {
    return row.kind == QxOperationRowKind::member || row.kind == QxOperationRowKind::placement ||
           row.kind == QxOperationRowKind::special;
}

// Maps the table's bar to the menu module's theme; none, like any unnamed value, ends at the final
// return.
QxToolBarTheme operationBarTheme(QxOperationBar bar) {
    switch (bar) {
    case QxOperationBar::main:
        return QxToolBarTheme::main;
    case QxOperationBar::addFigure:
        return QxToolBarTheme::addFigure;
    case QxOperationBar::mouse:
        return QxToolBarTheme::mouse;
    case QxOperationBar::none:
        break;
    }
    return QxToolBarTheme::none;
}

// Skips null parts, so {menu, null} gives a path of one level and {menu, submenu} one of two.
std::vector<std::u16string> menuPath(const char16_t* const (&place)[2]) {
    std::vector<std::u16string> path;
    for (const char16_t* part : place)
        if (part != nullptr)
            path.emplace_back(part);
    return path;
}

} // namespace

void registerOperationCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                               QxViewManagerServices& views) {
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    for (const QxOperationCommand& row : operationCommands()) {
        if (!isStartedHere(row))
            continue;
        // The update rule keeps this address after the loop, so the table's rows must stay in
        // place as long as the commands exist.
        const QxOperationCommand* entry = &row;
        // A row gives one command, or two if secondId is not 0. Both share texts and state, but
        // each handler passes on its own id, which lets runOperationCommand tell them apart.
        for (const int id : {row.id, row.secondId}) {
            if (id == 0)
                continue;
            QxCommand command;
            command.id = id;
            command.menuText = row.menuText;
            command.prompt = row.prompt;
            command.toolTip = commandCaptionFromMenuText(row.menuText);
            // A special row's start may be installed after the frame's
            // commands (mode 28's by the program's hooks).
            if (isOperationCommandAvailable(row) ||
                (row.kind == QxOperationRowKind::special && row.enable != QxOperationEnable::never))
                command.handler = [doc, manager, id] { runOperationCommand(*doc, *manager, id); };
            // Set even for a command left without a handler. The interaction mode is read at each
            // update, so the check mark follows mode changes.
            command.update = [doc, manager, entry] {
                const QxOperationCommandState state =
                    operationCommandState(*doc, manager->currentInteractionMode(), *entry);
                return QxCommandState{state.enabled, state.checked};
            };
            registry.add(std::move(command));
        }
    }
}

std::vector<QxMenuPlacement> operationCommandMenuPlacements() {
    std::vector<QxMenuPlacement> placements;
    for (const QxOperationCommand& row : operationCommands()) {
        // A row without a first menu part is skipped whole, including any place given for its
        // second id.
        if (!isStartedHere(row) || row.place[0] == nullptr)
            continue;
        // Only the first id carries the row's tool bar; the second is placed with the theme none,
        // and only if it has a menu of its own.
        placements.push_back({row.id, menuPath(row.place), operationBarTheme(row.bar), false});
        if (row.secondId != 0 && row.secondPlace[0] != nullptr)
            placements.push_back({row.secondId, menuPath(row.secondPlace), QxToolBarTheme::none, false});
    }
    return placements;
}
