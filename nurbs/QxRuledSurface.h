#pragma once
// The surface between two curves: both brought to one degree and one knot
// vector, then ruled straight across with four evenly spaced control rows
// (a cubic in v whose rows make straight lines between matching points).

#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

// Opens a closed curve at the start of its parameter range without changing
// its shape: the start becomes a full-multiplicity knot, the control points
// are unrolled from there and the knots start at 0. A curve that does not
// carry n + 2p + 1 knots for its n control points stays closed; an open curve
// is left alone.
void openClosedCurveAtStart(QxNurbsCurve& curve);

// The ruled surface from `first` (v = 0) to `second` (v = 1). Copies of both
// are raised to `degree`; when exactly one of them is closed it is opened at
// its start and the surface is open in u, two closed curves give a surface
// closed in u. Neither curve is reversed. u takes the unified knots, v is
// 0,0,0,0,1,1,1,1 with rows a, (2a + b)/3, (a + 2b)/3, b on all four
// homogeneous components. The result is empty when the knots do not fit.
QxNurbsSurface makeRuledSurface(const QxNurbsCurve& first, const QxNurbsCurve& second, int degree);
