/*
 * Describes the commands that build, join, offset and detach curves and surfaces in one constant
 * table. The registration and the id list both read that table, so adding a command means adding
 * one row.
 */
#include "app/RegisterCurveSurfaceEditCommands.h"

#include "app/QxDocumentCommandTable.h"
#include "commands/nurbs/QxBoundaryCurvesCommand.h"
#include "commands/nurbs/QxControlPointOffsetCommands.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxDetachCommand.h"
#include "commands/nurbs/QxExtrudeSurfaceEdgeCommand.h"
#include "commands/nurbs/QxGatherCommand.h"
#include "commands/nurbs/QxJoinSurfacesCommand.h"
#include "commands/nurbs/QxSurfaceFromCurvesCommands.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

namespace {

// The ids are named constants rather than numbers written here, so a changed id needs no edit in
// this table. The first three rows need curves, the next four surfaces, and the last two accept
// either; a row's enable rule has to fit what its handler can work on.
constexpr QxDocumentCommandEntry curveSurfaceEditCommands[] = {
    {makeSurfaceBetweenCurvesCommandId, u"2つの曲線の間に曲面を作成(&R)",
     onMakeSurfaceBetweenCurves, onUpdateCurvesShown},
    {makeSurfaceInsideFourCurvesCommandId, u"4つの曲線の内部に曲面を作成(&F)",
     onMakeSurfaceInsideFourCurves, onUpdateCurvesShown},
    {offsetCurveControlPoints2DCommandId, u"制御点の二次元オフセット(&O)...",
     onOffsetCurveControlPoints2D, onUpdateCurvesShown},
    {joinSurfacesCommandId, u"連結(&C)", onJoinSurfaces, onUpdateSurfacesShown},
    {makeBoundaryCurvesCommandId, u"境界曲線の作成(&B)", onMakeBoundaryCurves,
     onUpdateSurfacesShown},
    {extrudeSurfaceEdgeCommandId, u"縁の押し出し(&P)...", onExtrudeSurfaceEdge,
     onUpdateSurfacesShown},
    {offsetSurfaceControlPointsCommandId, u"制御点のオフセット(&O)...",
     onOffsetSurfaceControlPoints, onUpdateSurfacesShown},
    {detachCurvesAndSurfacesCommandId, u"切り離し(&D)", onDetachCurvesAndSurfaces,
     onUpdateCurvesOrSurfacesShown},
    {gatherToOnePointCommandId, u"一点に集める(&1)", onGatherToOnePoint,
     onUpdateCurvesOrSurfacesShown},
};

} // namespace

// The ids come in the order of the rows, so moving a row also moves its id for callers that rely
// on positions.
const std::vector<int>& curveSurfaceEditCommandIds() {
    static const std::vector<int> ids = documentCommandTableIds(curveSurfaceEditCommands);
    return ids;
}

void registerCurveSurfaceEditCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& /*views*/) {
    registerDocumentCommandTable(registry, document, curveSurfaceEditCommands);
}
