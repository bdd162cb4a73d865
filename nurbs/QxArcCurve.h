#pragma once
// Exact conversion of a circular arc into a rational quadratic NURBS curve.

#include "geometry/Qx3DPoint.h"
#include "nurbs/QxNurbsCurve.h"

// Initialises `curve` with the arc around `centre` that starts at centre +
// `startVector` and sweeps `angle` radians about `axis` (right-hand rule; only
// the axis direction counts). One rational quadratic segment per quarter turn
// or part of one; a sweep of 2*pi gives the closed circle with the fixed
// 13-knot vector. A negative sweep runs clockwise, with increasing knots.
// False, with the curve unchanged, when the axis or the start vector is zero
// or the angle is not finite (or absurdly large).
bool makeArcCurve(const Qx3DPoint& startVector, QxNurbsCurve& curve, const Qx3DPoint& centre,
                  const Qx3DPoint& axis, double angle);
