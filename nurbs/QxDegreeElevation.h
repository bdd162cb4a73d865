#pragma once
// Exact degree elevation. Curves and surfaces are decomposed into Bezier
// segments by knot insertion and every segment is raised with one coefficient
// table on the homogeneous points, so rational shapes elevate exactly. The
// inserted knots are kept: every interior break of the result has
// multiplicity p + t. Open objects are expected to be clamped.

#include "geometry/Qx4DPoint.h"

#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

// Raises the Bezier polygon P0 ... Pp to degree newDegree (newDegree + 1
// points, output cleared first). False, output untouched, for an empty input,
// newDegree <= p or a degree whose binomial coefficients exceed 64 bits
// (above 66).
bool elevateBezierDegree(int newDegree, const std::vector<Qx4DPoint>& points,
                         std::vector<Qx4DPoint>& out);

// Raises the degree by t. False, curve unchanged, for an empty curve, t < 0,
// or a degree p + t above 66 (its coefficients exceed 64 bits) or beyond int.
// t = 0 keeps the degree but still decomposes into Bezier segments.
bool elevateCurveDegree(QxNurbsCurve& curve, int t);

// Raises the degree of one direction (1 = u, any other value = v) by t. False,
// surface unchanged, for t <= 0, an empty surface or a degree p + t above 66.
bool elevateSurfaceDegree(QxNurbsSurface& surface, int t, int direction);
