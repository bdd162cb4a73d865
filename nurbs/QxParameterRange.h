#pragma once
// Moving a curve's parameter range to a prescribed interval by an affine map
// of all knots; the shape, control points and cached box are unchanged.

class QxBSplineCurve;
class QxNurbsCurve;

// False (unchanged) when newEnd <= newStart, the curve has no range, or its
// range is shorter than 1e-9.
bool normalizeBSplineParameterRange(QxBSplineCurve& curve, double newStart, double newEnd);
bool normalizeCurveParameterRange(QxNurbsCurve& curve, double newStart, double newEnd);
