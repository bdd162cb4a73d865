/*
 * Computes cubic B-splines that pass through given points. Points become parameters, the
 * parameters become a tridiagonal system with one equation per point, and its solution gives the
 * control points. Open sequences take their second and second-to-last control points from
 * parabolas through the end points and are solved by plain elimination; closed ones give a cyclic
 * system with a fast solver and a dense fallback. Two and three open points have direct formulas.
 * Repeated points can make divisions by zero, which are let through and caught afterwards by a
 * test for finite values, before the solvers hand over their results.
 */
#include "nurbs/QxCurveInterpolation.h"

#include "geometry/QxMatrix.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

constexpr double curveInterpolationInfinity = std::numeric_limits<double>::infinity();
// The two-point factor as the interpolation has always written it: the inner
// points carry weight 0.9999999.
constexpr double twoPointThird = 0.3333333;

// Cartesian view of the two homogeneous point types.
double distance(const Qx4DPoint& a, const Qx4DPoint& b) {
    // Dividing by the weight first compares positions, so (2,0,0,2) and (1,0,0,1) are 0 apart. A
    // weight of 0 is not tested here and ends in infinities or NaNs.
    const double dx = a.x / a.w - b.x / b.w;
    const double dy = a.y / a.w - b.y / b.w;
    const double dz = a.z / a.w - b.z / b.w;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
// Planar points keep their weight in z, so z is the divisor and takes no part in the distance.
double distance(const Qx3DVector& a, const Qx3DVector& b) {
    const double dx = a.x / a.z - b.x / b.z;
    const double dy = a.y / a.z - b.y / b.z;
    return std::sqrt(dx * dx + dy * dy);
}
Qx4DPoint cartesianWithUnitWeight(const Qx4DPoint& p) {
    return {p.x / p.w, p.y / p.w, p.z / p.w, 1.0};
}
Qx3DVector cartesianWithUnitWeight(const Qx3DVector& p) {
    return {p.x / p.z, p.y / p.z, 1.0};
}
void setUnitWeight(Qx4DPoint& p) {
    p.w = 1.0;
}
void setUnitWeight(Qx3DVector& p) {
    p.z = 1.0;
}
bool isFinite(const Qx4DPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.w);
}
bool isFinite(const Qx3DVector& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
// One infinity or NaN in a component is enough to refuse the whole result. The solvers rely on
// this in place of testing each divisor.
template <typename Point> bool allFinite(const std::vector<Point>& points) {
    for (const Point& p : points) {
        if (!isFinite(p)) {
            return false;
        }
    }
    return true;
}

// Each step is the square root of a chord: (0,0), (4,0), (4,9) have chords 4 and 9 and give 0, 2,
// 5. A closed sequence gets one more value for the chord back to the first point, so M points give
// M + 1 parameters. Fewer than two points leave the single value 0.
template <typename Point>
void centripetal(const std::vector<Point>& points, std::vector<double>& parameters, bool closed) {
    parameters.clear();
    parameters.push_back(0.0);
    if (points.size() < 2) {
        return;
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        parameters.push_back(parameters.back() + std::sqrt(distance(points[i + 1], points[i])));
    }
    if (closed) {
        parameters.push_back(parameters.back() +
                             std::sqrt(distance(points.front(), points.back())));
    }
}

// Finds the inner control points next to both ends by giving the spline the end tangents of the
// parabolas through the first three and the last three points.
template <typename Point>
bool endPoints(const std::vector<double>& t, const std::vector<Point>& q, Point& start,
               Point& end) {
    const std::size_t count = q.size();
    if (count < 4 || t.size() != count) {
        return false;
    }
    // s is the place of q[1] between q[0] and q[2], and c the middle Bezier point of the parabola
    // that passes q[1] at s. For (0,0), (1,1), (2,0) with equal steps s is 0.5 and c is (1,2).
    // Equal parameters make s 0, 1 or NaN, and the result is then not finite.
    const double s = (t[1] - t[0]) / (t[2] - t[0]);
    const Point c =
        (q[1] - q[0] * ((1.0 - s) * (1.0 - s)) - q[2] * (s * s)) * (1.0 / (2.0 * s * (1.0 - s)));
    const std::size_t n = count - 1;
    // The same from the other end: e is measured backwards from q[n], so q[n] and q[n - 2] take
    // the roles of q[0] and q[2].
    const double e = (t[n] - t[n - 1]) / (t[n] - t[n - 2]);
    const Point ce = (q[n - 1] - q[n - 2] * (e * e) - q[n] * ((1.0 - e) * (1.0 - e))) *
                     (1.0 / (2.0 * e * (1.0 - e)));
    // The parabola leaves q[0] with derivative 2(c - q[0]) / (t2 - t0), the clamped cubic with
    // 3(start - q[0]) / (t1 - t0). Setting them equal gives the factor 2s/3; in the example above
    // start is (1/3, 2/3).
    start = q[0] + (c - q[0]) * (2.0 * s / 3.0);
    end = q[n] + (ce - q[n]) * (2.0 * e / 3.0);
    return true;
}

// Solves for the control points with the factors from factorTridiagonal: a forward sweep into y,
// then back substitution into x. The first and last equations stand for the given start and end
// points, not for q[0] and q[n - 1].
template <typename Point>
bool solveOpen(std::vector<Point>& out, const Point& start, const Point& end,
               const std::vector<Point>& q, const std::vector<double>& l,
               const std::vector<double>& m, const std::vector<double>& c) {
    const std::size_t n = q.size();
    if (n < 3 || l.size() != n || m.size() != n || c.size() != n) {
        return false;
    }
    std::vector<Point> y(n);
    y[0] = start;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        y[i] = q[i] - y[i - 1] * m[i];
    }
    y[n - 1] = end - y[n - 2] * m[n - 1];
    std::vector<Point> x(n);
    x[n - 1] = y[n - 1] * (1.0 / l[n - 1]);
    // The loop ends at 1, as x[0] is known to be start; an unsigned index running down past 0
    // would wrap around.
    for (std::size_t i = n - 2; i >= 1; --i) {
        x[i] = (y[i] - x[i + 1] * c[i]) * (1.0 / l[i]);
    }
    x[0] = start;
    std::vector<Point> result;
    // The end data points are added around the solution because a clamped curve begins and ends at
    // its outer control points. M points thus give M + 2 control points.
    result.reserve(n + 2);
    result.push_back(q[0]);
    result.insert(result.end(), x.begin(), x.end());
    result.push_back(q[n - 1]);
    // A zero pivot (repeated points give zero intervals) shows as infinities
    // or NaNs here; such a system has no usable solution.
    if (!allFinite(result)) {
        return false;
    }
    out = std::move(result);
    return true;
}

// The open system through M >= 4 points: M + 2 control points.
template <typename Point>
bool solveOpenSystem(std::vector<Point>& out, const std::vector<double>& t,
                     const std::vector<Point>& q) {
    Point start;
    Point end;
    std::vector<double> a, b, c, l, m;
    // The order matters: the matrix rows need the parameters alone, the factors need the rows, and
    // the solver needs both the factors and the end points.
    return endPoints(t, q, start, end) && cubicInterpolationMatrix(a, t, b, c) &&
           factorTridiagonal(l, m, a, b, c) && solveOpen(out, start, end, q, l, m, c);
}

// Open knots for the parameters t: t0 x4, t1 ... t(M-2), t(M-1) x4.
std::vector<double> openKnots(const std::vector<double>& t) {
    // This makes M + 6 knots, four more than the M + 2 control points, as a cubic requires.
    // Parameters 0, 2, 5, 6 give 0,0,0,0,2,5,6,6,6,6.
    std::vector<double> knots(3, t.front());
    knots.insert(knots.end(), t.begin(), t.end());
    knots.insert(knots.end(), 3, t.back());
    return knots;
}

// The single cubic Bezier through three points with the middle one at the
// ratio of the chord lengths. Point holds (Cartesian, weight 1).
template <typename Point>
bool threePointBezier(std::vector<Point>& out, std::vector<double>& knots,
                      const std::vector<Point>& points) {
    const Point p0 = cartesianWithUnitWeight(points[0]);
    const Point p1 = cartesianWithUnitWeight(points[1]);
    const Point p2 = cartesianWithUnitWeight(points[2]);
    const double d1 = distance(p1, p0);
    const double d2 = distance(p2, p1);
    // The ratio uses the chords themselves, not their square roots as for longer sequences. If the
    // middle point coincides with an end, s is 0 or 1 and the test for finite values refuses the
    // result.
    const double s = d1 / (d1 + d2);
    // This is two thirds of the middle Bezier point of the parabola through the three points.
    // Adding a third of either end raises that parabola to degree 3 without changing its shape.
    Point shared = (p1 * (1.0 / (2.0 * s * (1.0 - s))) - p0 * ((1.0 - s) / (2.0 * s)) -
                    p2 * (s / (2.0 * (1.0 - s)))) *
                   (2.0 / 3.0);
    std::vector<Point> result{p0, p0 * (1.0 / 3.0) + shared, p2 * (1.0 / 3.0) + shared, p2};
    // The weights of both combinations sum to 1 exactly in theory; store it so.
    setUnitWeight(result[1]);
    setUnitWeight(result[2]);
    if (!allFinite(result)) {
        return false;
    }
    const double length = distance(p2, p0);
    out = std::move(result);
    knots.assign({0.0, 0.0, 0.0, 0.0, length, length, length, length});
    return true;
}

template <typename Point>
bool openCore(std::vector<Point>& controlPoints, std::vector<double>& knots,
              const std::vector<Point>& points) {
    const std::size_t count = points.size();
    if (count < 2) {
        return false;
    }
    if (count == 2) {
        const Point& q0 = points[0];
        const Point& q1 = points[1];
        // The factor scales the coordinates and the weight alike, so for points of weight 1 the
        // Cartesian position is still an exact third up to rounding.
        std::vector<Point> result{q0, (q0 * 2.0 + q1) * twoPointThird,
                                  (q0 + q1 * 2.0) * twoPointThird, q1};
        if (!allFinite(result)) {
            return false;
        }
        controlPoints = std::move(result);
        knots.assign({0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0});
        return true;
    }
    if (count == 3) {
        return threePointBezier(controlPoints, knots, points);
    }
    std::vector<double> t;
    centripetal(points, t, false);
    std::vector<Point> result;
    if (!solveOpenSystem(result, t, points)) {
        return false;
    }
    controlPoints = std::move(result);
    knots = openKnots(t);
    return true;
}

// Cubic basis values at ti for interval lengths d(i-2) ... d(i+1).
void basisRow(double dm2, double dm1, double d0, double d1, double& a, double& b, double& c) {
    // a, b and c weigh the control points before, at and after the knot ti, and they add up to 1.
    // Equal intervals of 1 give left = right = 3 and mid = 2, hence 1/6, 2/3, 1/6.
    const double left = dm2 + dm1 + d0;
    const double right = dm1 + d0 + d1;
    const double mid = dm1 + d0;
    a = d0 * d0 / (left * mid);
    c = dm1 * dm1 / (mid * right);
    b = (d0 * (dm2 + dm1) / left + dm1 * (d0 + d1) / right) / mid;
}

// True when the points span less than 1e-9 in each of the first dims coordinates, so there is no
// curve to make. An empty list leaves hi - lo at minus infinity and counts as too small as well.
// With dims = 2 the weight in z is left out.
template <typename Point> bool extentTooSmall(const std::vector<Point>& points, int dims) {
    double lo[3] = {curveInterpolationInfinity, curveInterpolationInfinity, curveInterpolationInfinity};
    double hi[3] = {-curveInterpolationInfinity, -curveInterpolationInfinity, -curveInterpolationInfinity};
    for (const Point& p : points) {
        for (int k = 0; k < dims; ++k) {
            const double v = k == 0 ? p.x : (k == 1 ? p.y : p.z);
            // fmin and fmax pass over a NaN, so it does not count towards the extent; the solvers'
            // test for finite values deals with it later.
            lo[k] = std::fmin(lo[k], v);
            hi[k] = std::fmax(hi[k], v);
        }
    }
    for (int k = 0; k < dims; ++k) {
        if (hi[k] - lo[k] >= 1e-9) {
            return false;
        }
    }
    return true;
}

} // namespace

// Overwrites the caller's vector and returns a reference to that same vector, so the result lives
// as long as the vector does.
std::vector<double>& centripetalParameters(const std::vector<Qx4DPoint>& points,
                                           std::vector<double>& parameters, bool closed) {
    centripetal(points, parameters, closed);
    return parameters;
}

std::vector<double>& centripetalParametersPlanar(const std::vector<Qx3DVector>& points,
                                                 std::vector<double>& parameters) {
    centripetal(points, parameters, false);
    return parameters;
}

bool endControlPoints(const std::vector<double>& parameters, const std::vector<Qx4DPoint>& points,
                      Qx4DPoint& start, Qx4DPoint& end) {
    return endPoints(parameters, points, start, end);
}

bool planarEndControlPoints(const std::vector<double>& parameters,
                            const std::vector<Qx3DVector>& points, Qx3DVector& start,
                            Qx3DVector& end) {
    return endPoints(parameters, points, start, end);
}

// Fills one row per parameter: a below the diagonal, b on it, c above it. Row k belongs to the
// control point k + 1 of the finished curve, because the first data point is put in front later.
bool cubicInterpolationMatrix(std::vector<double>& a, const std::vector<double>& parameters,
                              std::vector<double>& b, std::vector<double>& c) {
    const std::size_t n = parameters.size();
    if (n < 3) {
        return false;
    }
    // Interval i is t(i+1) - ti; the intervals before the start and after the
    // end are 0.
    auto interval = [&](std::ptrdiff_t i) {
        // Zero intervals outside the range match the fourfold end knots of an open curve, where
        // neighbouring knots coincide.
        if (i < 0 || i >= static_cast<std::ptrdiff_t>(n) - 1) {
            return 0.0;
        }
        return parameters[i + 1] - parameters[i];
    };
    a.assign(n, 0.0);
    b.assign(n, 0.0);
    c.assign(n, 0.0);
    // The first and last rows keep a 1 on the diagonal and zeros beside it, so the solver passes
    // the given start and end points through unchanged.
    b[0] = 1.0;
    b[n - 1] = 1.0;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const auto i = static_cast<std::ptrdiff_t>(k);
        basisRow(interval(i - 2), interval(i - 1), interval(i), interval(i + 1), a[k], b[k], c[k]);
    }
    return true;
}

// The closed counterpart: M + 1 parameters give M rows, and the neighbours of the first and last
// rows wrap around. Then a[0] belongs to the last unknown and c[k - 1] to the first.
bool cyclicCubicInterpolationMatrix(const std::vector<double>& parameters, std::vector<double>& a,
                                    std::vector<double>& b, std::vector<double>& c) {
    if (parameters.size() < 4) {
        return false;
    }
    const auto k = static_cast<std::ptrdiff_t>(parameters.size() - 1);
    auto interval = [&](std::ptrdiff_t i) {
        // The remainder of a negative number is negative or zero in C++, hence the added k: with k
        // = 4, i = -2 gives -2, then 2, the second interval from the end.
        const std::ptrdiff_t j = ((i % k) + k) % k;
        return parameters[j + 1] - parameters[j];
    };
    a.assign(k, 0.0);
    b.assign(k, 0.0);
    c.assign(k, 0.0);
    for (std::ptrdiff_t i = 0; i < k; ++i) {
        basisRow(interval(i - 2), interval(i - 1), interval(i), interval(i + 1), a[i], b[i], c[i]);
    }
    return true;
}

// Splits the matrix into a lower factor, holding the multipliers, and an upper one, holding the
// pivots and the unchanged c. There is no row exchange and no test for a zero pivot; the
// infinities this causes are caught in solveOpen.
bool factorTridiagonal(std::vector<double>& pivots, std::vector<double>& multipliers,
                       const std::vector<double>& a, const std::vector<double>& b,
                       const std::vector<double>& c) {
    const std::size_t n = b.size();
    if (n == 0 || a.size() != n || c.size() != n) {
        return false;
    }
    // Working in local vectors lets a caller pass the same vector as input and output.
    std::vector<double> l(n, 0.0);
    std::vector<double> m(n, 0.0);
    l[0] = b[0];
    for (std::size_t i = 1; i < n; ++i) {
        // The multiplier removes the entry below the previous pivot. With b = 2, 2 and a[1] = c[0]
        // = 1 it is 0.5, and the next pivot is 2 - 0.5 = 1.5.
        m[i] = a[i] / l[i - 1];
        l[i] = b[i] - c[i - 1] * m[i];
    }
    pivots = std::move(l);
    multipliers = std::move(m);
    return true;
}

bool solveControlPoints(std::vector<Qx4DPoint>& controlPoints, const Qx4DPoint& start,
                        const Qx4DPoint& end, const std::vector<Qx4DPoint>& points,
                        const std::vector<double>& pivots, const std::vector<double>& multipliers,
                        const std::vector<double>& c) {
    return solveOpen(controlPoints, start, end, points, pivots, multipliers, c);
}

bool solvePlanarControlPoints(std::vector<Qx3DVector>& controlPoints, const Qx3DVector& start,
                              const Qx3DVector& end, const std::vector<Qx3DVector>& points,
                              const std::vector<double>& pivots,
                              const std::vector<double>& multipliers,
                              const std::vector<double>& c) {
    return solveOpen(controlPoints, start, end, points, pivots, multipliers, c);
}

namespace {

// The dense path's n x n matrix grows with the square of the points: above
// this many points (8 MiB of matrix) the system is refused instead.
constexpr std::size_t kMaxDenseCyclicPoints = 1024;

// Dense LU with partial pivoting: the reference path, taken only when the
// banded elimination below meets a vanishing pivot or leaves a residual.
bool solveCyclicDense(std::vector<Qx4DPoint>& result, const std::vector<Qx4DPoint>& points,
                      const std::vector<double>& a, const std::vector<double>& b,
                      const std::vector<double>& c) {
    const int n = static_cast<int>(b.size());
    QxMatrix<double> matrix(n, n);
    for (int i = 0; i < n; ++i) {
        // The remainders place a[0] in the last column of the first row and c[n - 1] in the first
        // column of the last row.
        matrix(i, (i + n - 1) % n) += a[i];
        matrix(i, i) += b[i];
        matrix(i, (i + 1) % n) += c[i];
    }
    std::vector<int> perm;
    // The factorisation happens in the matrix itself, which solveLU then reads together with the
    // row order in perm.
    if (!QxMatrix<double>::decomposeLU(matrix, perm)) {
        return false;
    }
    result.assign(b.size(), Qx4DPoint{});
    std::vector<double> rhs(b.size());
    std::vector<double> x;
    // One factorisation serves all four homogeneous components, the weight included. As the rows
    // add up to 1, data of weight 1 gives control points of weight 1 up to rounding.
    for (unsigned component = 0; component < 4; ++component) {
        for (std::size_t i = 0; i < b.size(); ++i) {
            points[i].getComponent(rhs[i], component);
        }
        if (!QxMatrix<double>::solveLU(x, matrix, rhs, perm)) {
            return false;
        }
        for (std::size_t i = 0; i < b.size(); ++i) {
            result[i].setComponent(x[i], component);
        }
    }
    return true;
}

// O(n) solve of the cyclic tridiagonal system by Sherman-Morrison: the corner
// entries a[0] and c[n-1] become a rank-one update of a plain tridiagonal
// matrix, which Thomas' algorithm factors once for the right-hand sides and
// the correction vector. False when a pivot vanishes.
bool solveCyclicBanded(std::vector<Qx4DPoint>& result, const std::vector<Qx4DPoint>& points,
                       const std::vector<double>& a, const std::vector<double>& b,
                       const std::vector<double>& c) {
    const std::size_t n = b.size();
    // The choice -b[0] turns the first diagonal entry into 2 b[0] below, so nothing cancels there.
    const double gamma = -b[0];
    if (gamma == 0.0) {
        return false;
    }
    const double alpha = c[n - 1]; // row n-1, column 0
    const double beta = a[0];      // row 0, column n-1
    std::vector<double> diagonal(b);
    // The matrix is written as T + u v^T with u = (gamma, 0, ..., alpha) and v = (1, 0, ...,
    // beta/gamma). That product puts both corners in place but also adds to these two diagonal
    // entries, so T has to give the same amounts up first. With b = 2/3 and a = c = 1/6 they
    // become 4/3 and 17/24.
    diagonal[0] -= gamma;
    diagonal[n - 1] -= alpha * beta / gamma;
    // Forward elimination of the tridiagonal part (sub a[i], super c[i]).
    std::vector<double> upper(n, 0.0);
    std::vector<double> pivot(n, 0.0);
    double scale = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        scale = std::max({scale, std::abs(a[i]), std::abs(b[i]), std::abs(c[i])});
    }
    // The limit for a vanishing pivot follows the largest coefficient, so scaling the whole matrix
    // does not change the decision.
    const double tiny = scale * 1e-13;
    pivot[0] = diagonal[0];
    // Written as a negated comparison so that a NaN pivot is refused too.
    if (!(std::abs(pivot[0]) > tiny)) {
        return false;
    }
    upper[0] = c[0] / pivot[0];
    for (std::size_t i = 1; i < n; ++i) {
        pivot[i] = diagonal[i] - a[i] * upper[i - 1];
        if (!(std::abs(pivot[i]) > tiny)) {
            return false;
        }
        upper[i] = i + 1 < n ? c[i] / pivot[i] : 0.0;
    }
    // Generic in the right-hand side: the same sweep runs once on plain numbers for the correction
    // vector and once on points for the data. Each caller does its own back substitution after it.
    auto solveTridiagonal = [&](auto&& rhsAt, auto&& store) {
        // Forward sweep into store, then back substitution in place.
        auto previous = rhsAt(0) * (1.0 / pivot[0]);
        store(0, previous);
        for (std::size_t i = 1; i < n; ++i) {
            previous = (rhsAt(i) - previous * a[i]) * (1.0 / pivot[i]);
            store(i, previous);
        }
    };
    std::vector<double> z(n, 0.0);
    // Solves T z = u, where u has gamma in its first place, alpha in its last and zeros between.
    solveTridiagonal([&](std::size_t i) { return i == 0 ? gamma : (i + 1 == n ? alpha : 0.0); },
                     [&](std::size_t i, double v) { z[i] = v; });
    // The last entry is final after the sweep, so the loop starts at n - 2 and runs down to 0;
    // testing before decrementing keeps the unsigned index from wrapping.
    for (std::size_t i = n - 1; i-- > 0;) {
        z[i] -= upper[i] * z[i + 1];
    }
    // This is 1 + v·z. Where it vanishes the full matrix is singular although T is not.
    const double denominator = 1.0 + z[0] + beta / gamma * z[n - 1];
    if (!(std::abs(denominator) > 1e-300)) {
        return false;
    }
    result.assign(n, Qx4DPoint{});
    solveTridiagonal([&](std::size_t i) { return points[i]; },
                     [&](std::size_t i, const Qx4DPoint& v) { result[i] = v; });
    for (std::size_t i = n - 1; i-- > 0;) {
        result[i] = result[i] - result[i + 1] * upper[i];
    }
    // result holds the solution y of T y = points at this stage. The factor is v·y / (1 + v·z),
    // and taking factor times z away from y gives the solution of the full cyclic system.
    const Qx4DPoint factor = (result[0] + result[n - 1] * (beta / gamma)) * (1.0 / denominator);
    for (std::size_t i = 0; i < n; ++i) {
        result[i] = result[i] - Qx4DPoint{factor.x * z[i], factor.y * z[i], factor.z * z[i],
                                          factor.w * z[i]};
    }
    return true;
}

// Largest residual of the cyclic system, relative to the right-hand side.
bool cyclicResidualIsSmall(const std::vector<Qx4DPoint>& x, const std::vector<Qx4DPoint>& points,
                           const std::vector<double>& a, const std::vector<double>& b,
                           const std::vector<double>& c) {
    const std::size_t n = b.size();
    double worst = 0.0;
    double size = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Qx4DPoint& left = x[(i + n - 1) % n];
        const Qx4DPoint& right = x[(i + 1) % n];
        const Qx4DPoint r = left * a[i] + x[i] * b[i] + right * c[i] - points[i];
        // std::max drops a NaN that comes after the first value, so this measure would not notice
        // one. The caller therefore tests the solution for finite values first.
        worst = std::max({worst, std::abs(r.x), std::abs(r.y), std::abs(r.z), std::abs(r.w)});
        const Qx4DPoint& p = points[i];
        size = std::max({size, std::abs(p.x), std::abs(p.y), std::abs(p.z), std::abs(p.w)});
    }
    // The lower limit of 1 keeps the tolerance at 1e-12 or more when all data is tiny.
    return worst <= 1e-12 * std::max(size, 1.0);
}

} // namespace

bool solveCyclicControlPoints(std::vector<Qx4DPoint>& controlPoints,
                              const std::vector<Qx4DPoint>& points, const std::vector<double>& a,
                              const std::vector<double>& b, const std::vector<double>& c) {
    // Below three unknowns the neighbours before and after a row would be the same one. The size
    // checks also cover the indexing in both solvers, which do not repeat them.
    const std::size_t k = b.size();
    if (k < 3 || a.size() != k || c.size() != k || points.size() != k) {
        return false;
    }
    std::vector<Qx4DPoint> result;
    // The checks run from left to right: the residual is computed for a finite solution alone, and
    // a failure of any of the three leads to the dense path.
    const bool banded = solveCyclicBanded(result, points, a, b, c) && allFinite(result) &&
                        cyclicResidualIsSmall(result, points, a, b, c);
    // The dense path starts afresh and overwrites whatever the fast solver left in result. With
    // more than kMaxDenseCyclicPoints unknowns there is no second try.
    if (!banded && (k > kMaxDenseCyclicPoints || !solveCyclicDense(result, points, a, b, c))) {
        return false;
    }
    if (!allFinite(result)) {
        return false;
    }
    controlPoints = std::move(result);
    return true;
}

bool interpolateControlPoints(std::vector<Qx4DPoint>& controlPoints, std::vector<double>& knots,
                              const std::vector<Qx4DPoint>& points, bool closed) {
    const std::size_t count = points.size();
    // A closed sequence needs three points; an open one gets by with two.
    if (count < 2 || (closed && count == 2)) {
        return false;
    }
    if (!closed) {
        return openCore(controlPoints, knots, points);
    }
    std::vector<double> t;
    centripetal(points, t, true);
    std::vector<double> a, b, c;
    std::vector<Qx4DPoint> result;
    if (!cyclicCubicInterpolationMatrix(t, a, b, c) ||
        !solveCyclicControlPoints(result, points, a, b, c)) {
        return false;
    }
    // Periodic knots: two intervals before t0 and four after tM, taken
    // cyclically from the closing interval backwards and from the first forwards.
    const std::size_t m = count;
    auto interval = [&](std::size_t i) { return t[i + 1] - t[i]; };
    std::vector<double> u;
    u.reserve(m + 7);
    // Three points with intervals 1, 2, 3 have t = 0, 1, 3, 6 and knots -5, -3, 0, 1, 3, 6, 7, 9,
    // 12, 13. That is M + 7 knots for M control points. The curve's range starts at the fourth
    // knot, here 1, so it begins at the second data point and reaches the first one at 6.
    u.push_back(t[0] - interval(m - 1) - interval(m - 2));
    u.push_back(t[0] - interval(m - 1));
    u.insert(u.end(), t.begin(), t.end());
    for (std::size_t i = 0; i < 4; ++i) {
        // The remainder matters for three points, where the fourth added interval is the first one
        // again.
        u.push_back(u.back() + interval(i % m));
    }
    controlPoints = std::move(result);
    knots = std::move(u);
    return true;
}

bool interpolatePlanarControlPoints(std::vector<double>& knots,
                                    std::vector<Qx3DVector>& controlPoints,
                                    const std::vector<Qx3DVector>& points) {
    return openCore(controlPoints, knots, points);
}

// Interpolates at parameters chosen by the caller and returns control points without knots. Open
// sequences get M + 2 control points, which fit the knots made by repeating the first and last
// parameter four times. A closed one needs M + 1 parameters, the last for the return to the first
// point.
bool interpolateWithParameters(std::vector<Qx4DPoint>& controlPoints,
                               const std::vector<double>& parameters,
                               const std::vector<Qx4DPoint>& points, bool closed) {
    const std::size_t count = points.size();
    if (count < 2 || parameters.size() != (closed ? count + 1 : count)) {
        return false;
    }
    std::vector<Qx4DPoint> result;
    if (count == 2) {
        const Qx4DPoint& q0 = points[0];
        const Qx4DPoint& q1 = points[1];
        // Two points ignore both the closed flag and the parameter values. The thirds are written
        // in full here, so the weights stay at 1 up to rounding.
        result = {q0, q0 * (2.0 / 3.0) + q1 * (1.0 / 3.0), q0 * (1.0 / 3.0) + q1 * (2.0 / 3.0), q1};
    } else if (closed) {
        std::vector<double> a, b, c;
        if (!cyclicCubicInterpolationMatrix(parameters, a, b, c) ||
            !solveCyclicControlPoints(result, points, a, b, c)) {
            return false;
        }
    } else if (count == 3) {
        const std::vector<double>& t = parameters;
        // The middle point sits where the caller's parameters put it, not at the ratio of the
        // chords. From here on it is the same parabola raised to degree 3 as in threePointBezier.
        const double x = (t[1] - t[0]) / (t[2] - t[0]);
        const Qx4DPoint& q0 = points[0];
        const Qx4DPoint& q1 = points[1];
        const Qx4DPoint& q2 = points[2];
        const Qx4DPoint shared = (q1 * (1.0 / (2.0 * x * (1.0 - x))) -
                                  q0 * ((1.0 - x) / (2.0 * x)) - q2 * (x / (2.0 * (1.0 - x)))) *
                                 (2.0 / 3.0);
        std::vector<Qx4DPoint> bezier{q0, q0 * (1.0 / 3.0) + shared, q2 * (1.0 / 3.0) + shared, q2};
        if (!allFinite(bezier)) {
            return false;
        }
        QxNurbsCurve curve;
        // The single Bezier span has four control points. Inserting t[1] as a knot keeps the shape
        // and gives the fifth, so that three points follow the M + 2 rule too.
        if (!curve.init(3, {t[0], t[0], t[0], t[0], t[2], t[2], t[2], t[2]}, std::move(bezier),
                        false, true) ||
            !insertKnot(curve, t[1], 1)) {
            return false;
        }
        result = curve.getControlPoints();
    } else if (!solveOpenSystem(result, parameters, points)) {
        return false;
    }
    if (!allFinite(result)) {
        return false;
    }
    controlPoints = std::move(result);
    return true;
}

// Lifts the points to weight 1, kept in z, and interpolates them as an open sequence. The curve is
// first touched by init, after the extent test and the solver have succeeded.
bool interpolatePlanarPoints(const std::vector<Qx2DVector>& points, QxBSplineCurve& curve) {
    std::vector<Qx3DVector> data;
    data.reserve(points.size());
    for (const Qx2DVector& p : points) {
        data.emplace_back(p.x, p.y, 1.0);
    }
    if (extentTooSmall(data, 2)) {
        return false;
    }
    std::vector<double> knots;
    std::vector<Qx3DVector> controlPoints;
    if (!interpolatePlanarControlPoints(knots, controlPoints, data)) {
        return false;
    }
    return curve.init(3, std::move(controlPoints), std::move(knots), false);
}

// The spatial counterpart, with the weight in w and a choice between open and closed.
bool interpolatePointsWithCurve(const std::vector<Qx3DPoint>& points, QxNurbsCurve& curve,
                                bool closed) {
    std::vector<Qx4DPoint> data;
    data.reserve(points.size());
    for (const Qx3DPoint& p : points) {
        data.emplace_back(p.x, p.y, p.z, 1.0);
    }
    if (extentTooSmall(data, 3)) {
        return false;
    }
    std::vector<double> knots;
    std::vector<Qx4DPoint> controlPoints;
    if (!interpolateControlPoints(controlPoints, knots, data, closed)) {
        return false;
    }
    // The flag has to be the one given to the solver, because the layouts differ: four points give
    // 4 control points and 11 knots when closed, but 6 and 10 when open.
    return curve.init(3, std::move(knots), std::move(controlPoints), closed, false);
}
