/*
 * Registers the polyline commands from a local table whose rows may leave out the enable rule, the
 * dialog test or both. The registration turns these two optional tests into a single update
 * function, or into an empty one when neither is given. The handler then runs on the document that
 * was passed in, which has to outlive the registry's commands.
 */
#include "app/RegisterDocumentPolylineCommands.h"

#include "commands/document/QxChamferForm.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxDivideLinesForm.h"
#include "commands/document/QxPolylineCommands.h"
#include "commands/document/QxPolylineCornerCommands.h"
#include "commands/document/QxPolylineOffsetCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxRoundCornersForm.h"
#include "figures/curves/QxOffsetDistanceForm.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <string>

namespace {

// One row of the table. The handler is called without a null test and must be set; the two tests
// after it may be null.
struct PolylineCommandEntry {
    int id;
    const char16_t* menuText;
    const char16_t* prompt;
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&); // null: always enabled
    bool (*dialogInstalled)();         // null: the command opens no dialog
};


// Where a dialog is needed, the row points to the installed test for that very form, so each form
// is checked separately. The ids are constants from the command headers, except that none is
// written as a number here.
const PolylineCommandEntry polylineCommandEntries[] = {
    {QxPolylineCommandId::makePolyline, u"ポリライン作成(&L)",
     u"選択された線分、ポリライン、曲線、円弧をつないで1本のポリラインを作成します。",
     &onMakePolyline, &onUpdateMakePolyline, nullptr},
    {QxPolylineCommandId::divideLines, u"複数分割(&F)...",
     u"選択された線分、ポリライン、曲線、円弧を等しい長さに分割します。", &onDivideLines,
     &onUpdateLinesShown, &isCommandFormInstalled<QxDivideLinesForm>},
    {QxPolylineCommandId::splitByConnection, u"連結ごとに分割(&D)",
     u"選択されたポリラインを、つながっている部分ごとに分割します。",
     &onSplitPolylineByConnection, &onUpdatePolylinesShown, nullptr},
    {QxPolylineCommandId::detachPart, u"切り離し(&S)",
     u"ポリラインの選択された線分を切り離して、新しいポリラインにします。", &onDetachPolylinePart,
     &onUpdatePolylinesShown, nullptr},
    {QxPolylineCommandId::closePolylines, u"ポリラインを閉じる",
     u"選択されたポリラインの開いた端をつないで閉じます。", &onClosePolylines, nullptr, nullptr},
    {offsetPolylines2DCommandId, u"二次元オフセット(&O)...",
     u"平面上のポリラインを、その平面内で平行に移動したポリラインを作成します。",
     &onOffsetPolylines2D, &onUpdatePolylinesShown, &isCommandFormInstalled<QxOffsetDistanceForm>},
    {QxPolylineCornerCommandId::round, u"丸み付け(&C)...",
     u"選択されたポリラインの角に丸みを付けます。", &onRoundPolylineCorners,
     &onUpdatePolylinesShown, &isCommandFormInstalled<QxRoundCornersForm>},
    {QxPolylineCornerCommandId::chamfer, u"面取り(&M)...",
     u"選択されたポリラインの角を面取りします。", &onChamferPolylineCorners,
     &onUpdatePolylinesShown, &isCommandFormInstalled<QxChamferForm>},
};

} // namespace

const std::vector<int>& documentPolylineCommandIds() {
    // Collects the ids on the first call, in the order of the rows.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const PolylineCommandEntry& entry : polylineCommandEntries)
            all.push_back(entry.id);
        return all;
    }();
    return ids;
}

void registerDocumentPolylineCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices&) {
    CMy3DViewDoc* doc = &document;
    for (const PolylineCommandEntry& entry : polylineCommandEntries) {
        const std::u16string menuText = entry.menuText;
        const std::u16string caption = commandCaptionFromMenuText(menuText);
        // The function pointers are copied out of the row, so the closures below hold them by
        // value and do not refer to the loop variable.
        const auto handler = entry.handler;
        const auto rule = entry.rule;
        const auto installed = entry.dialogInstalled;
        // Stays empty for a row with neither test, such as closePolylines, and is passed to the
        // registry that way.
        std::function<QxCommandState()> update;
        if (rule != nullptr || installed != nullptr) {
            update = [doc, rule, installed] {
                // A row without a dialog counts as ready. For makePolyline the null test gives
                // true and the rule alone decides; for divideLines with its form missing this is
                // false, and the command is disabled even when lines are shown.
                const bool ready = installed == nullptr || installed();
                // The rule is called only when the dialog is ready and the pointer is set, so a
                // null rule is never followed.
                return QxCommandState{ready && (rule == nullptr || rule(*doc)), false};
            };
        }
        registry.add({entry.id, menuText, entry.prompt, caption, "", [doc, handler] { handler(*doc); },
                      update});
    }
}
