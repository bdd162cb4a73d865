#pragma once
// Converters between a straight segment, the NURBS curve and the planar
// B-spline curve. Knots, degree and closed flag pass unchanged; only the form
// of the control points changes.

class Qx3DSegment;
class QxNurbsCurve;
class QxBSplineCurve;

// Degree 1, knots 0, 0, 1, 1, the two ends with weight 1.
void segmentToNurbsCurve(const Qx3DSegment& segment, QxNurbsCurve& curve);
// (x, y, z, w) becomes (x, y, w): z is dropped. False only for a source
// without knots (output untouched); an inconsistent source is refused by the
// target's init while the result is still true.
bool nurbsCurveToPlanarCurve(const QxNurbsCurve& curve, QxBSplineCurve& planar);
// (x, y, w) becomes (x, y, 0, w).
bool planarCurveToNurbsCurve(const QxBSplineCurve& planar, QxNurbsCurve& curve);
