// Record kinds of the curve, surface, triangle-mesh and subdivision-surface
// figures.

#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/core/QxModelFigure.h"

namespace {

// Ties four figure kinds to the record tag each is stored under and to its writer and reader; only
// the mesh and subdivision entries also name a test that can keep a figure out of the file.
constexpr QxFigureRecordKind shapeKinds[] = {
    {kFigureNurbsCurve, 0x5140, true, nullptr, writeNurbsCurveRecord, readNurbsCurveRecord},
    {kFigureNurbsSurface, 0x5148, true, nullptr, writeNurbsSurfaceRecord, readNurbsSurfaceRecord},
    {kFigureTriangleMesh, 0x5130, true, isTriangleMeshRecordWritten, writeTriangleMeshRecord,
     readTriangleMeshRecord},
    {kFigureSDivSurface, 0x51A8, true, isSDivSurfaceRecordWritten, writeSDivSurfaceRecord,
     readSDivSurfaceRecord},
};

} // namespace

// The span views the static table, so callers may keep it.
std::span<const QxFigureRecordKind> shapeFigureRecordKinds() {
    return shapeKinds;
}
