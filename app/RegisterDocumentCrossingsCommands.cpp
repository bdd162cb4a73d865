#include "app/RegisterDocumentCrossingsCommands.h"

#include "commands/document/QxAlignMeshFaceSidesCommand.h"
#include "commands/document/QxAlignVertexPositionsCommand.h"
#include "commands/document/QxAlignVerticesForm.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCutLinesByFacesCommand.h"
#include "commands/document/QxLineCommandRules.h"
#include "commands/document/QxLineIntersectionCommand.h"
#include "commands/document/QxMeshEdgeSegmentsCommand.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <string>

namespace {

struct CrossingsCommandText {
    int id;
    const char16_t* menuText;
    const char16_t* prompt;
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&);
};

// Figures shown, and the dialog that asks for the distance installed.
bool alignVerticesEnabled(const CMy3DViewDoc& document) {
    return onUpdateFiguresShown(document) && isCommandFormInstalled<QxAlignVerticesForm>();
}

constexpr CrossingsCommandText crossingsCommandTexts[] = {
    {33131, u"交差計算(&R)", u"選択された線どうしの交点で線を分割します。",
     onComputeLineIntersections, onUpdateLinesShown},
    {33212, u"面で切断", u"選択された線を、選択された面を通る位置で切断します。", onCutLinesByFaces,
     onUpdateLinesAndFacesShown},
    {33221, u"頂点の位置を合わせる(X)...", u"選択された頂点のうち、近くにあるものの位置を合わせます。",
     onAlignVertexPositions, alignVerticesEnabled},
    {33135, u"角から線分を作成(&E)", u"三角形メッシュの角と縁の辺の位置に線分を作成します。",
     onMakeSegmentsAtMeshEdges, onUpdateMeshesShown},
    {33153, u"表/裏の整列(&A)", u"三角形メッシュの三角形の表と裏の向きをそろえます。",
     onAlignMeshFaceSides, onUpdateMeshesShown},
};

} // namespace

const std::vector<int>& documentCrossingsCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const CrossingsCommandText& text : crossingsCommandTexts)
            all.push_back(text.id);
        return all;
    }();
    return ids;
}

void registerDocumentCrossingsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                       QxViewManagerServices&) {
    CMy3DViewDoc* doc = &document;
    for (const CrossingsCommandText& text : crossingsCommandTexts) {
        const std::u16string menuText = text.menuText;
        auto* handler = text.handler;
        auto* rule = text.rule;
        registry.add({text.id, menuText, text.prompt, commandCaptionFromMenuText(menuText), "",
                      [doc, handler] { handler(*doc); },
                      [doc, rule] { return QxCommandState{rule(*doc), false}; }});
    }
}
