#pragma once
// The border curves of an untrimmed surface: the control-point columns at
// its u ends when it is open in u (running along v) and the rows at its v
// ends when it is open in v (running along u).

#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <vector>

// In the order u start, u end, v start, v end (only the open directions'),
// each with the knots, degree and closed flag of the direction it runs along,
// built with the knot spans stretched to at least 0.1. A border whose knots
// do not fit its points is an empty curve.
std::vector<QxNurbsCurve> surfaceBorderCurves(const QxNurbsSurface& surface);
