#pragma once
// The straight piece the line extension appends to an open NURBS curve: p
// new control points (p the degree) on the line from the old end to the
// target, at k/p of the way (0.333333333 and 0.666666666 for a cubic), and
// p + 1 end knots one span further, so the counts fit every degree and the
// old part keeps its shape.

#include "geometry/Qx3DPoint.h"
#include "nurbs/QxNurbsCurve.h"

// The curve lengthened at its end (`atEnd`) or its start to `target`, the
// new knot span `span`. End: knots u0 … u(k−2), then p + 1 times
// u(k−1) + span. Start: p + 1 times u0, then u1 + span … u(k−1) + span.
QxNurbsCurve extendCurveEnd(const QxNurbsCurve& curve, bool atEnd, const Qx3DPoint& target,
                            double span);
