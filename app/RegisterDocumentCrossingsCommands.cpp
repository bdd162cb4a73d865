/*
 * A constant table pairs each id with its texts, handler and enable rule. Both public functions
 * read that table, so a row added or moved there changes the id list and the registration
 * together. The shared table code does the registering, and the view manager takes no part in it.
 */
#include "app/RegisterDocumentCrossingsCommands.h"

#include "app/QxDocumentCommandTable.h"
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

// Figures shown, and the dialog that asks for the distance installed.
bool alignVerticesEnabled(const CMy3DViewDoc& document) {
    // The shared rule looks at the figures and knows nothing of dialogs, so the form is tested
    // here as well. With figures shown but no form installed the result is false.
    return onUpdateFiguresShown(document) && isCommandFormInstalled<QxAlignVerticesForm>();
}

// The null in each row stands in the tool tip's place, between the prompt and the handler.
constexpr QxDocumentCommandTextEntry crossingsCommandTexts[] = {
    {33131, u"交差計算(&R)", u"選択された線どうしの交点で線を分割します。", nullptr,
     onComputeLineIntersections, onUpdateLinesShown},
    {33212, u"面で切断", u"選択された線を、選択された面を通る位置で切断します。", nullptr,
     onCutLinesByFaces, onUpdateLinesAndFacesShown},
    {33221, u"頂点の位置を合わせる(X)...",
     u"選択された頂点のうち、近くにあるものの位置を合わせます。", nullptr, onAlignVertexPositions,
     alignVerticesEnabled},
    {33135, u"角から線分を作成(&E)", u"三角形メッシュの角と縁の辺の位置に線分を作成します。",
     nullptr, onMakeSegmentsAtMeshEdges, onUpdateMeshesShown},
    {33153, u"表/裏の整列(&A)", u"三角形メッシュの三角形の表と裏の向きをそろえます。", nullptr,
     onAlignMeshFaceSides, onUpdateMeshesShown},
};

} // namespace

const std::vector<int>& documentCrossingsCommandIds() {
    // Filled on the first call and kept for the program's life, so callers may hold the reference.
    static const std::vector<int> ids = documentCommandTableIds(crossingsCommandTexts);
    return ids;
}

void registerDocumentCrossingsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                       QxViewManagerServices&) {
    registerDocumentCommandTable(registry, document, crossingsCommandTexts);
}
