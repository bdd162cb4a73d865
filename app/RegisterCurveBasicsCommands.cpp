/*
 * Holds the basic curve and surface commands in one table, from which both the registration and
 * the list of ids are made, so the two cannot drift apart.
 */
#include "app/RegisterCurveBasicsCommands.h"

#include "app/QxDocumentCommandTable.h"
#include "commands/nurbs/QxCreaseDirectionCommands.h"
#include "commands/nurbs/QxCurveConversionCommands.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxJoinCurvesCommand.h"
#include "commands/nurbs/QxMakeCurveFromLinesCommand.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

namespace {

// Each row gives id, menu text, handler and enable rule. The rule follows what the handler works
// on: lines or arcs, curves, surfaces, or either of the last two. Rows are not sorted by id, so
// the ids cannot be searched as a sorted list.
constexpr QxDocumentCommandEntry curveBasicsCommands[] = {
    {33075, u"ポリライン/線分/円弧から曲線を作成(&L)...", onMakeCurveFromLines,
     onUpdateLinesOrArcsShown},
    {33079, u"ポリライン作成(&P)...", onMakePolylineFromCurves, onUpdateCurvesShown},
    {33093, u"連結(&C)", onJoinCurves, onUpdateCurvesShown},
    {33080, u"三角形メッシュ作成(&M)", onMakeMeshFromSurfaces, onUpdateSurfacesShown},
    {33094, u"縦/横方向の交換(&D)", onSwapSurfaceDirections, onUpdateSurfacesShown},
    {33095, u"縦方向の反転(&V)", onReverseSurfaceVertically, onUpdateSurfacesShown},
    {33098, u"横方向の反転(&H)", onReverseSurfaceHorizontally, onUpdateSurfacesShown},
    {33086, u"折り目をつける(&R)", onSetCrease, onUpdateCurvesOrSurfacesShown},
    {33088, u"折り目解除(&E)", onClearCrease, onUpdateCurvesOrSurfacesShown},
};

} // namespace

// Filled once, at the first call; callers may keep the reference.
const std::vector<int>& curveBasicsCommandIds() {
    static const std::vector<int> ids = documentCommandTableIds(curveBasicsCommands);
    return ids;
}

void registerCurveBasicsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                 QxViewManagerServices& /*views*/) {
    registerDocumentCommandTable(registry, document, curveBasicsCommands);
}
