#pragma once
// "細分割曲面から作成(&V)": bicubic surfaces that approximate the limit shape of
// the selected all-quadrilateral subdivision surfaces, which stay as they are.

#include "figures/sdiv/QxSDivMesh.h"

#include <vector>

class CMy3DViewDoc;
class QxNurbsSurface;
class QxSDivSurfaceMesh;

// The patches of a control mesh: a copy of it whose vertices move 30 % of the
// way to their Catmull-Clark points, refined by one corner-cutting step, with
// one bicubic patch per vertex that has four faces around it.
std::vector<QxBezierPatch> sdivSurfacePatches(const QxSDivSurfaceMesh& mesh);

// The bicubic surface of a patch: knots 0,0,0,0,1,1,1,1 both ways, weights 1.
QxNurbsSurface* bezierPatchSurface(const QxBezierPatch& patch);

// 33639: one history entry, the added figures' "図形の追加".
void onSurfaceFromSDivSurface(CMy3DViewDoc& document);

namespace QxSurfacesFromSDivCommandId {
inline constexpr int fromSDiv = 33639;
} // namespace QxSurfacesFromSDivCommandId
