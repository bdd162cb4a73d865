#pragma once
// Local Newton root finders for intersections with a NURBS curve, and the two
// drivers that run them from many start values. Every test works on the
// homogeneous points as stored and is zero exactly when the Cartesian point
// satisfies the condition, so no weight is ever divided out.
//
// The solvers report non-convergence by false (a vanishing derivative term,
// an iterate leaving the open parameter range, or 15 iterations); the in/out
// parameters then hold the last iterate. Empty curves and surfaces give false.

#include <span>
#include <vector>

class Qx3DSegment;
class Qx3DTriangle;
class QxNurbsCurve;
class QxNurbsSurface;

// Determinant of a 4x4 matrix given row by row (cofactors of the first row).
double determinant4x4(std::span<const double, 16> m);

// Where the curve crosses the line through the segment, in the XY plane (z is
// ignored). t: start value in, last iterate out. An open curve clamps a step
// that leaves the range to that end; a closed one jumps to the other end.
bool refineCurveLineIntersection(const Qx3DSegment& segment, const QxNurbsCurve& curve, double& t);

// Where the curve meets the plane through the triangle's three vertices.
bool refineCurvePlaneIntersection(const Qx3DTriangle& triangle, const QxNurbsCurve& curve,
                                  double& t);

// Every parameter at which the curve meets the triangle's plane, ascending,
// values closer than 1e-9 merged (the smaller kept). The list is cleared
// first; true when it is not empty.
bool intersectCurveWithPlane(std::vector<double>& parameters, const QxNurbsCurve& curve,
                             const Qx3DTriangle& triangle);

// Where two curves cross in the XY plane, by intersecting their tangent lines.
bool refineCurveCurveIntersection(const QxNurbsCurve& curveA, double& tA,
                                  const QxNurbsCurve& curveB, double& tB);

// Where the curve meets the surface: one Newton step per iteration, solved by
// Cramer's rule on 4x4 determinants of homogeneous points.
bool refineCurveSurfaceIntersection(const QxNurbsSurface& surface, double& u, double& v,
                                    const QxNurbsCurve& curve, double& t);

// Every point where the curve meets the surface, as parallel lists (entry k
// of each list belongs to point k), in the order found; points equal within
// 1e-9 in u, v and t are stored once. The lists are cleared first; true when
// they are not empty.
bool intersectCurveWithSurface(std::vector<double>& uValues, std::vector<double>& vValues,
                               std::vector<double>& curveParameters, const QxNurbsSurface& surface,
                               const QxNurbsCurve& curve);
