#pragma once
// Intersections of a NURBS curve with a segment or with another curve, for
// curves that lie in, or close to, a common plane: the problem is projected
// onto the coordinate plane in which the data spread most, solved there by
// Newton searches from many start values, and only the solutions that also
// hold in space are kept. The inputs are not changed.

#include <vector>

class Qx3DSegment;
class QxNurbsCurve;

// Ascending curve parameters at which the curve meets the segment. False
// with the list untouched when the boxes are more than 1e-9 apart on an axis
// or the curve is empty; otherwise the list is cleared and refilled, and the
// result tells whether it holds a parameter.
bool findCurveSegmentIntersections(std::vector<double>& parameters, const QxNurbsCurve& curve,
                                   const Qx3DSegment& segment);

// Parameter pairs (entry k of both lists) at which the two curves meet, the
// points agreeing within 1e-7 on every axis. False with the lists untouched
// when the boxes are more than 1e-9 apart, a curve is empty or no Newton
// search converges; otherwise the lists are cleared and refilled, and the
// result tells whether a pair was found.
bool findCurveCurveIntersections(std::vector<double>& parametersA, std::vector<double>& parametersB,
                                 const QxNurbsCurve& curveA, const QxNurbsCurve& curveB);
