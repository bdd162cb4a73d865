#pragma once
// New knots in [a, b] for an open curve so that each piece between joint knots
// (multiplicity >= p) gets a share of [a, b] proportional to the length of its
// part of the control polygon. Control points and shapes are unchanged.

class QxBSplineCurve;
class QxNurbsCurve;

// False, curve unchanged, for a closed or empty curve and for a control
// polygon of zero length.
bool reparameterizeBSplineByPolygonLength(QxBSplineCurve& curve, double a, double b);
bool reparameterizeCurveByPolygonLength(QxNurbsCurve& curve, double a, double b);
