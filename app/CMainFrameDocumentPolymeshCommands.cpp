/*
 * Registers the polyline commands, with one table row giving the id, menu text, handler and
 * enabling rule of each. The rows feed both the id list and the registration loop. What the
 * registry receives is bound to the document by pointer, so the document has to outlive it.
 */
#include "app/CMainFrameDocumentPolymeshCommands.h"

#include "commands/document/QxBorderPolylinesCommand.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxConnectSectionLoopsCommand.h"
#include "commands/document/QxInterpolatePolylinesCommand.h"
#include "commands/document/QxMeshBetweenPolylinesCommand.h"
#include "commands/document/QxMeshInsidePolylinesCommand.h"
#include "commands/document/QxPolylineBands.h"
#include "commands/document/QxPolylineCommands.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

struct PolymeshCommand {
    int id;
    const char16_t* menuText;
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&); // null: always enabled
};

// The rule tests what a command works from: 32978 makes polylines but is enabled by shown meshes,
// while 32872, 32992 and 32886 need shown polylines.
constexpr PolymeshCommand polymeshCommands[] = {
    {32872, u"内部に三角形メッシュ作成(&F)", onMeshInsidePolylines, onUpdatePolylinesShown},
    {32992, u"2つのポリラインの間に三角形メッシュ作成(&R)", onMeshBetweenPolylines,
     onUpdatePolylinesShown},
    {32886, u"曲線で補間(&C)...", onInterpolatePolylinesByCurve, onUpdatePolylinesShown},
    {33626, u"縦方向断面ループ連結", onConnectSectionLoops, nullptr},
    {32978, u"縁にポリラインを作成(&P)", onMakeBorderPolylines, onUpdateMeshesShown},
};

} // namespace

const std::vector<int>& documentPolymeshCommandIds() {
    // The lambda runs on the first call only; later calls return the same vector, with 32872 first
    // and 32978 last.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const PolymeshCommand& command : polymeshCommands)
            all.push_back(command.id);
        return all;
    }();
    return ids;
}

void registerDocumentPolymeshCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& /*views*/) {
    CMy3DViewDoc* doc = &document;
    for (const PolymeshCommand& command : polymeshCommands) {
        const std::u16string menuText = command.menuText;
        const std::u16string caption = commandCaptionFromMenuText(menuText);
        // Handler and rule are copied out of the row so that the lambdas below capture them by
        // value and keep no reference to the loop variable.
        auto handler = command.handler;
        auto rule = command.rule;
        std::function<QxCommandState()> update;
        if (rule != nullptr)
            update = [doc, rule] { return QxCommandState{rule(*doc), false}; };
        registry.add({command.id, menuText, caption, caption, "", [doc, handler] { handler(*doc); },
                      update});
    }
}
