#pragma once
// The surface inside four curves that meet end to end: the curves are
// matched by their end control points and turned to run along the patch's
// sides, each opposite pair is brought to one degree and one knot vector,
// and the inner control points come from a bilinearly blended (Coons) patch
// over the control-point indices.

#include "geometry/Qx3DPoint.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <array>

// The sides around the patch: bottom c00 -> c10 (v = 0), top c01 -> c11,
// left c00 -> c01 (u = 0), right c10 -> c11.
struct QxFourSides {
    QxNurbsCurve bottom;
    QxNurbsCurve top;
    QxNurbsCurve left;
    QxNurbsCurve right;
    Qx3DPoint c00;
    Qx3DPoint c10;
    Qx3DPoint c01;
    Qx3DPoint c11;
};

// Places four open curves: the first is the bottom; the others are matched
// by their first and last Cartesian control points (equal when every
// coordinate differs by less than 1e-7) and reversed where they run the
// other way. A later curve overwrites what an earlier one found. False when
// a corner or a side is missing.
bool placeFourSides(const std::array<const QxNurbsCurve*, 4>& curves, QxFourSides& sides);

// The patch: bottom and top raised to their higher degree and unified, left
// and right likewise; row 0 is the bottom, the last row the top, column 0 the
// left and the last column the right; inner points blend by index
// (u = k / (nu - 1), v = i / (nv - 1)) with the weight W = the blended
// weights minus 1. Open both ways. Empty when the knots do not fit.
QxNurbsSurface makeCoonsPatch(QxFourSides sides);
