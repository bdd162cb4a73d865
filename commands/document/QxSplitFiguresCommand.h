#pragma once
// "分割" (32901): every selected figure of a kind that can be made finer is
// replaced by a finer one (segments and arcs halved, triangles in four,
// polyline segments halved, mesh triangles and subdivision faces split, NURBS
// control nets with midpoints and uniform knots). One history entry "分割".

#include "geometry/Qx4DPoint.h"

#include <vector>

class CMy3DViewDoc;
class QxNurbsCurve;
class QxNurbsSurface;

inline constexpr int splitFiguresCommandId = 32901;

// One direction of a control net made finer: the midpoint between every two
// neighbours (homogeneous), and for a closed net the midpoint of the last
// and the first after the last point.
std::vector<Qx4DPoint> insertControlMidpoints(const std::vector<Qx4DPoint>& points, bool closed);
// Uniform knots for `count` control points of `degree`: open, degree zeros,
// k/N for k = 0..N with N = count - degree, degree ones; closed, k/N for
// k = 0..N with N = count + 2 degree.
std::vector<double> uniformSplitKnots(int count, int degree, bool closed);
// The finer curve and surface (empty for an empty source).
QxNurbsCurve makeSplitCurve(const QxNurbsCurve& curve);
QxNurbsSurface makeSplitSurface(const QxNurbsSurface& surface);

void onSplitFigures(CMy3DViewDoc& document);
