#pragma once
// C2 cubic interpolation through points. The knots are the centripetal
// parameters of the points (open: end knots of multiplicity 4; closed:
// periodic). All arithmetic is on the homogeneous components, data points
// entering with weight 1. Every operation leaves its outputs untouched when
// it fails, including when the system turns out singular (repeated points).

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxVectors.h"

#include <vector>

class QxBSplineCurve;
class QxNurbsCurve;

// Front ends: the cubic through the points (planar: open only). False, curve
// untouched, for fewer than two points, coincident points (extent below 1e-9
// on every axis), two points with `closed` or a failed solve.
bool interpolatePlanarPoints(const std::vector<Qx2DVector>& points, QxBSplineCurve& curve);
bool interpolatePointsWithCurve(const std::vector<Qx3DPoint>& points, QxNurbsCurve& curve,
                                bool closed);

// Control points of the cubic through homogeneous points at the caller's
// parameters (M of them when open, M + 1 when closed, the last one closing
// the loop back to point 0). Open: M + 2 points for the knots t0 x4, t1 ...
// t(M-2), t(M-1) x4 (M = 3: five points); closed: M points; two points give
// the straight cubic at exact thirds.
bool interpolateWithParameters(std::vector<Qx4DPoint>& controlPoints,
                               const std::vector<double>& parameters,
                               const std::vector<Qx4DPoint>& points, bool closed);

// The cores: control points and knots through the data points. Open: M + 2
// points and M + 6 knots (two points: 4 and 8, with the factor 0.3333333;
// three points: one Bezier segment over [0, |P2 - P0|]). Closed (M >= 3): M
// points and M + 7 knots; the range is [t1, tM + (t1 - t0)], point 0 lies at tM.
bool interpolateControlPoints(std::vector<Qx4DPoint>& controlPoints, std::vector<double>& knots,
                              const std::vector<Qx4DPoint>& points, bool closed);
bool interpolatePlanarControlPoints(std::vector<double>& knots,
                                    std::vector<Qx3DVector>& controlPoints,
                                    const std::vector<Qx3DVector>& points);

// t0 = 0, t(i+1) = ti + sqrt(|P(i+1) - Pi|) over the Cartesian points; a
// closed sequence gets one more parameter for the closing interval. With
// fewer than two points the single parameter 0. Returns `parameters`.
std::vector<double>& centripetalParameters(const std::vector<Qx4DPoint>& points,
                                           std::vector<double>& parameters, bool closed);
std::vector<double>& centripetalParametersPlanar(const std::vector<Qx3DVector>& points,
                                                 std::vector<double>& parameters);

// The two inner end control points from parabolic end tangents. False for
// fewer than four points or a parameter count other than the point count.
bool endControlPoints(const std::vector<double>& parameters, const std::vector<Qx4DPoint>& points,
                      Qx4DPoint& start, Qx4DPoint& end);
bool planarEndControlPoints(const std::vector<double>& parameters,
                            const std::vector<Qx3DVector>& points, Qx3DVector& start,
                            Qx3DVector& end);

// Diagonals of the open system over N >= 3 parameters: rows 0 and N - 1 are
// (0, 1, 0), row i holds the three cubic basis values at ti.
bool cubicInterpolationMatrix(std::vector<double>& a, const std::vector<double>& parameters,
                              std::vector<double>& b, std::vector<double>& c);
// The same for the closed system: K = (parameter count - 1) rows, intervals
// taken cyclically. Needs at least four parameters.
bool cyclicCubicInterpolationMatrix(const std::vector<double>& parameters, std::vector<double>& a,
                                    std::vector<double>& b, std::vector<double>& c);
// Elimination without pivoting: pivots l and multipliers m. False unless the
// diagonals have one common non-zero length.
bool factorTridiagonal(std::vector<double>& pivots, std::vector<double>& multipliers,
                       const std::vector<double>& a, const std::vector<double>& b,
                       const std::vector<double>& c);
// Forward and back substitution of the open system; output Q0, the N
// solutions, Q(N-1). False on length mismatches or a non-finite solution.
bool solveControlPoints(std::vector<Qx4DPoint>& controlPoints, const Qx4DPoint& start,
                        const Qx4DPoint& end, const std::vector<Qx4DPoint>& points,
                        const std::vector<double>& pivots, const std::vector<double>& multipliers,
                        const std::vector<double>& c);
bool solvePlanarControlPoints(std::vector<Qx3DVector>& controlPoints, const Qx3DVector& start,
                              const Qx3DVector& end, const std::vector<Qx3DVector>& points,
                              const std::vector<double>& pivots,
                              const std::vector<double>& multipliers, const std::vector<double>& c);
// Dense LU solve of the cyclic system, one right-hand side per homogeneous
// component. False on size mismatches, a singular matrix or a non-finite
// solution.
bool solveCyclicControlPoints(std::vector<Qx4DPoint>& controlPoints,
                              const std::vector<Qx4DPoint>& points, const std::vector<double>& a,
                              const std::vector<double>& b, const std::vector<double>& c);
