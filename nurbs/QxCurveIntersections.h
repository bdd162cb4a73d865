#pragma once
// Intersections of a NURBS curve with a segment or with another curve, for
// curves that lie in, or close to, a common plane: the problem is projected
// onto the coordinate plane in which the data spread most, solved there by
// Newton searches from many start values, and only the solutions that also
// hold in space are kept. The inputs are not changed.

#include <vector>

class Qx3DSegment;
class Qx3DTriangle;
class QxNurbsCurve;
class QxNurbsSurface;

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

// Ascending curve parameters, values closer than 1e-9 merged, at which the
// curve meets the plane of the triangle (the caller tests the points against
// the triangle itself). Newton searches from start values spread over every
// knot span. False with the list untouched when the boxes are more than 1e-9
// apart on an axis or the curve is empty; otherwise the list is cleared and
// refilled, and the result tells whether it holds a parameter.
bool findCurveTriangleIntersections(std::vector<double>& parameters, const QxNurbsCurve& curve,
                                    const Qx3DTriangle& triangle);

// Parameter triples (entry k of the three lists) at which the curve meets the
// surface: surface u, surface v, curve t; triples closer than 1e-9 in all
// three values are stored once. False with the lists untouched when the boxes
// are more than 1e-9 apart or a shape is empty; otherwise the lists are
// cleared and refilled, and the result tells whether a triple was found.
bool findCurveSurfaceIntersections(std::vector<double>& uValues, std::vector<double>& vValues,
                                   std::vector<double>& curveParameters,
                                   const QxNurbsSurface& surface, const QxNurbsCurve& curve);
