#pragma once
// Fitting point sequences within a tolerance: interpolate every point with a
// cubic, then remove the knots whose removal moves the curve least while a
// bound on the error at every point stays within the tolerance, re-measuring
// the true distances between passes.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxVectors.h"

#include <vector>

class QxBSplineCurve;
class QxNurbsCurve;

// False, curve untouched, for fewer than two points (spatial: two points
// with `closed`) or a failed interpolation; two points give the straight
// degree-1 curve. Otherwise true, with the smallest curve found whose measured
// distance to every point is within the tolerance (at worst the interpolating
// curve itself, for example with a negative tolerance). A closed fit keeps at
// least 7 in knot count - degree - 1.
bool fitBSplineToPoints(QxBSplineCurve& curve, const std::vector<Qx2DVector>& points,
                        double tolerance);
bool fitCurveToPoints(QxNurbsCurve& curve, const std::vector<Qx3DPoint>& points, bool closed,
                      double tolerance);
