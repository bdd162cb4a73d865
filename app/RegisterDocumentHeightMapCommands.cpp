/*
 * Puts the height map, mesh clean-up and texture edge commands into the registry through the
 * shared table code. The rows carry a menu text but no prompt or tool tip, which is why they use
 * the shorter entry type. The id list is drawn from the same rows, so the two cannot disagree.
 */
#include "app/RegisterDocumentHeightMapCommands.h"

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxHeightFieldCommands.h"
#include "commands/document/QxMeshCleanupCommands.h"
#include "commands/document/QxMeshRoundingCommands.h"
#include "commands/document/QxTextureEdgeProjection.h"
#include "document/CMy3DViewDoc.h"
#include "app/QxDocumentCommandTable.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

// 33205 and 33644 have a null rule, so they pass on no enable test of their own; every other row
// names one.
constexpr QxDocumentCommandEntry heightMapCommands[] = {
    {33205, u"画像から作成...", onMakeHeightFieldFromImage, nullptr},
    {33207, u"滑らかにする", onSmoothHeightField, onUpdateHeightFieldsShown},
    {33211, u"三角形メッシュ作成", onMakeMeshFromHeightField, onUpdateHeightFieldsShown},
    {33127, u"丸める(&R)...", onRoundMesh, onUpdateMeshesShown},
    {33128, u"凹凸を減らす(&F)...", onReduceMeshUnevenness, onUpdateMeshesShown},
    {33568, u"辺上の余分な頂点削除(&S)", onRemoveRedundantEdgeVertices, onUpdateMeshesShown},
    {33644, u"三角形メッシュの辺の最適化", onOptimiseMeshEdges, nullptr},
    {33646, u"三角形メッシュにループ曲面をフィット", onFitLoopSurfaceToMesh,
     onUpdateFitLoopSurfaceToMesh},
    {33751, u"辺をテクスチャに投影", onProjectEdgesOntoTexture, onUpdateTexturedFiguresShown},
};

} // namespace

const std::vector<int>& documentHeightMapCommandIds() {
    // Built once, on the first call; later calls return the same vector.
    static const std::vector<int> ids = documentCommandTableIds(heightMapCommands);
    return ids;
}

void registerDocumentHeightMapCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                       QxViewManagerServices& /*views*/) {
    registerDocumentCommandTable(registry, document, heightMapCommands);
}
