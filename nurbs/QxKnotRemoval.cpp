/*
 * Removes knots from B-spline data without testing whether the shape survives, measures the error
 * one removal would cause, and evaluates a single basis function. The curve functions copy knots
 * and points, let the shared template removeFromData edit the copies, and call init only on
 * success; the bare-data functions edit the caller's vectors directly. Space and planar curves
 * differ only in the point type, for which samePoint and pointDistance supply the matching
 * overloads and specialisations. Error measurement uses the same recurrence as removal but
 * projects the points to Cartesian ones and changes nothing.
 */
#include "nurbs/QxKnotRemoval.h"

#include "geometry/QxBSplineBasis.h"
#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxScratchBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr double knotRemovalKnotTolerance = 1e-9;

// Tells removeFromData whether removal has changed a wrapped point. The planar overload compares
// each component within geometricTolerance, this one relies on the point's own operator==.
bool samePoint(const Qx4DPoint& a, const Qx4DPoint& b) {
    return a == b;
}

bool samePoint(const Qx3DVector& a, const Qx3DVector& b) {
    return std::fabs(a.x - b.x) < geometricTolerance && std::fabs(a.y - b.y) < geometricTolerance &&
           std::fabs(a.z - b.z) < geometricTolerance;
}

// The periodic knot vector of N control points rebuilt from the knots of the
// unwrapped curve: the intervals of the parameter range are kept, p further
// intervals from the start of the period are repeated after it and p from its
// end before it, and the result starts at 0.
std::vector<double> rebuildPeriodicKnots(const std::vector<double>& U, int p, int N) {
    std::vector<double> A;
    A.reserve(static_cast<std::size_t>(N + p) + 1);
    for (int t = 0; t <= N; ++t) {
        A.push_back(U[p + t] - U[p]);
    }
    // Extends the range by its own first p intervals. With p = 2, N = 4 and period intervals 1, 1,
    // 1, 2, A grows from 0, 1, 2, 3, 5 to 0, 1, 2, 3, 5, 6, 7.
    for (int k = 0; k < p; ++k) {
        A.push_back(A.back() + (U[p + k + 1] - U[p + k]));
    }
    // B walks down from 0 by the last p intervals, here 0, -2, -3. Subtracting its lowest value
    // makes the vector start at 0: 0, 1, 3, 4, 5, 6, 8, 9, 10, which is N + 2p + 1 = 9 knots.
    std::vector<double> B{0.0};
    for (int k = 0; k < p; ++k) {
        B.push_back(B.back() - (A[N - k] - A[N - k - 1]));
    }
    const double shift = B[p];
    std::vector<double> knots;
    knots.reserve(static_cast<std::size_t>(N + 2 * p) + 1);
    for (int e = 0; e < p; ++e) {
        knots.push_back(B[p - e] - shift);
    }
    for (double a : A) {
        knots.push_back(a - shift);
    }
    return knots;
}

// The forced removal shared by the space and the planar curve, in place. On
// success U and Pw hold the new data and count the number of removals; on
// failure they are unchanged.
template <typename Point>
bool removeFromData(std::vector<double>& U, std::vector<Point>& Pw, int p, bool closed, double u,
                    int& count) {
    const int n = static_cast<int>(Pw.size());
    if (p <= 0 || n == 0 || !std::isfinite(u)) {
        return false;
    }
    const int m = static_cast<int>(U.size());
    const int span = findKnotSpan(U, u, p);
    if (span < 0) {
        return false;
    }
    // The knot right after the span has to be u itself, otherwise u is not a knot. The bounds
    // leave out the first and last p + 1 knots, so the ends of a clamped curve cannot be removed.
    int i = span + 1;
    if (!(p < i && i < m - p - 1) || std::fabs(u - U[i]) > knotRemovalKnotTolerance) {
        return false;
    }
    ++i;
    while (i < m - p - 1 && std::fabs(U[i] - u) < knotRemovalKnotTolerance) {
        ++i;
    }
    // r is the last index of the run of knots equal to u and s its length. For p = 2, U =
    // {0,0,0,1,1,2,2,2} and u = 1 the span is 2, so r = 4 and s = 2.
    const int r = i - 1;
    const int s = r - span;
    const int num = std::min(count, s);
    // Written before the remaining checks, so the caller sees the clamped number even when the
    // call then fails.
    count = num;
    // A closed curve works on its points unwrapped by p.
    const int pwSize = closed ? n + p : n;
    // A closed curve's unwrapped points must reach the knot, and its knot
    // vector must hold a whole period after the range start to be rebuilt.
    if (num <= 0 || r >= pwSize || (closed && m < n + 2 * p + 1)) {
        return false;
    }
    // No failure return follows, which is why U and Pw may be edited in place from here on. kept
    // remembers the p wrapped points as they were before the removal.
    std::vector<Point> kept;
    if (closed) {
        for (int k = 0; k < p; ++k) {
            Pw.push_back(Pw[static_cast<std::size_t>(k % n)]);
        }
        kept.assign(Pw.end() - p, Pw.end());
    }

    int first = r - p;
    int last = r - s;
    // The middle of the affected points, around which the surplus ones are dropped at the end.
    const int fout = (2 * r - s - p) / 2;
    std::vector<Point> temp(static_cast<std::size_t>(2 * p) + 1);
    // Each pass removes one copy of u and widens the window by a point on both sides. Since span
    // >= p, r is at least p + s and off stays >= 0 for t < s; last + 1 never exceeds r, which was
    // checked against pwSize.
    for (int t = 0; t < num; ++t) {
        const int off = first - 1;
        temp[0] = Pw[off];
        temp[last + 1 - off] = Pw[last + 1];
        int ii = 1;
        int jj = last - off;
        int a = first;
        int b = last;
        while (b - a > t) {
            // Solves the knot insertion equations backwards, from the left into temp[ii] and from
            // the right into temp[jj]. U is compacted only after all passes, so the offset t steps
            // over the copies of u already taken out.
            const double alfi = (u - U[a]) / (U[a + p + 1 + t] - U[a]);
            const double alfj = (u - U[b - t]) / (U[b + p + 1] - U[b - t]);
            temp[ii] = (Pw[a] - (1.0 - alfi) * temp[ii - 1]) * (1.0 / alfi);
            temp[jj] = (Pw[b] - alfj * temp[jj + 1]) * (1.0 / (1.0 - alfj));
            ++a;
            ++ii;
            --b;
            --jj;
        }
        a = first;
        b = last;
        // Written back without comparing the two sides. For p = 2, U = {0,0,0,1,2,2,2} and u = 1
        // the left side gives 2*P1 - P0 and the right side 2*P2 - P3; they agree only if the knot
        // is removable, and the right one survives.
        while (b - a > t) {
            Pw[a] = temp[a - off];
            Pw[b] = temp[b - off];
            ++a;
            --b;
        }
        --first;
        ++last;
    }

    for (int k = r + 1; k < m; ++k) {
        U[k - num] = U[k];
    }
    U.resize(static_cast<std::size_t>(m - num));
    // Drops num neighbouring points, j to ip, growing the gap alternately right and left of fout.
    // For num = 3 these are fout - 1, fout and fout + 1.
    int j = fout;
    int ip = j;
    for (int k = 1; k < num; ++k) {
        if (k % 2 == 1) {
            ++ip;
        } else {
            --j;
        }
    }
    for (int k = ip + 1; k < pwSize; ++k) {
        Pw[j++] = Pw[k];
    }
    Pw.resize(static_cast<std::size_t>(pwSize - num));

    if (closed) {
        const int N = static_cast<int>(Pw.size());
        // The first p points exist twice, at the start and at the wrapped end, and removal may
        // have changed either copy. If the end copy differs from kept it replaces the start copy,
        // otherwise the start copy stands; then the end copies are cut off.
        for (int k = 0; k < p; ++k) {
            const Point& wrapped = Pw[N - p + k];
            if (!samePoint(wrapped, kept[k])) {
                Pw[k] = wrapped;
            }
        }
        Pw.resize(static_cast<std::size_t>(N - p));
        U = rebuildPeriodicKnots(U, p, N - p);
    }
    return true;
}

// Declared without a body, so a point type lacking its own specialisation fails to link instead of
// being measured in some default way.
template <typename Point> double pointDistance(const Point& a, const Point& b);

template <> double pointDistance(const Qx2DVector& a, const Qx2DVector& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

template <> double pointDistance(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a - b).length();
}

// The removal error of knot index r; cartesian(i) gives control point i
// (already wrapped) as a Cartesian point.
template <typename Point, typename Cartesian>
bool removalError(int r, const std::vector<double>& U, int p, int pointCount, Cartesian&& cartesian,
                  double& error) {
    error = std::numeric_limits<double>::infinity();
    const int m = static_cast<int>(U.size());
    if (p <= 0 || pointCount <= 0 || r <= p || r >= m - p - 1) {
        return false;
    }
    int s = 1;
    for (int i = r + 1; i < m && std::fabs(U[i] - U[i - 1]) < knotRemovalKnotTolerance; ++i) {
        ++s;
    }
    if (s > p) {
        return false; // a break in the curve: no single removal can close it
    }
    const double u = U[r];
    const int first = r - p;
    const int last = r - s;
    const int off = first - 1;
    // On a closed curve the window can run past the last point and continues at the first: with 5
    // points, index 6 reads point 1.
    auto P = [&](int i) { return cartesian(((i % pointCount) + pointCount) % pointCount); };
    // last + 1 - off = p - s + 2 <= p + 1: the work array has p + 2 points.
    QxScratchBuffer<Point, 34> temp(static_cast<std::size_t>(p) + 2);
    temp[0] = P(off);
    temp[last + 1 - off] = P(last + 1);
    int i = first;
    int j = last;
    int ii = 1;
    int jj = last - off;
    // Computes the points next to the removed knot from both ends of the window towards its
    // middle, as removeFromData does in its first pass, but into temp only.
    while (j - i > 0) {
        const double ai = (u - U[i]) / (U[i + p + 1] - U[i]);
        const double aj = (u - U[j]) / (U[j + p + 1] - U[j]);
        temp[ii] = (P(i) - (1.0 - ai) * temp[ii - 1]) * (1.0 / ai);
        temp[jj] = (P(j) - aj * temp[jj + 1]) * (1.0 / (1.0 - aj));
        ++i;
        ++ii;
        --j;
        --jj;
    }
    // With an even number of points in the window the two sides meet at one new point, and their
    // gap is the error. With an odd number a middle point is left over and is compared with the
    // blend that reinserting the knot would give.
    if (j < i) {
        error = pointDistance(temp[ii - 1], temp[jj + 1]);
    } else {
        const double ai = (u - U[i]) / (U[i + p + 1] - U[i]);
        error = pointDistance(P(i), ai * temp[ii + 1] + (1.0 - ai) * temp[ii - 1]);
    }
    // Coincident knots in the window divide by zero; a NaN would pass any
    // tolerance test of the caller.
    if (!std::isfinite(error)) {
        error = std::numeric_limits<double>::infinity();
        return false;
    }
    return true;
}

} // namespace

bool removeKnot(QxNurbsCurve& curve, double u, int& count) {
    if (curve.isEmpty()) {
        return false;
    }
    // Removal works on copies, so the curve keeps its data when it fails.
    std::vector<double> knots = curve.getKnotVector();
    std::vector<Qx4DPoint> points = curve.getControlPoints();
    if (!removeFromData(knots, points, curve.getDegree(), curve.isClosed(), u, count)) {
        return false;
    }
    curve.init(curve.getDegree(), std::move(knots), std::move(points), curve.isClosed(), false);
    return true;
}

bool removeBSplineKnot(QxBSplineCurve& curve, double u, int& count) {
    if (curve.getDegree() <= 0 || curve.getControlPointCount() == 0) {
        return false;
    }
    std::vector<double> knots = curve.getKnotVector();
    std::vector<Qx3DVector> points = curve.getControlPoints();
    if (!removeFromData(knots, points, curve.getDegree(), curve.isClosed(), u, count)) {
        return false;
    }
    // This init takes the points before the knots, the reverse of the space curve's init.
    curve.init(curve.getDegree(), std::move(points), std::move(knots), curve.isClosed());
    return true;
}

bool removeKnotFromData(std::vector<double>& knots, std::vector<Qx4DPoint>& points, int degree,
                        bool closed, double u, int& count) {
    return removeFromData(knots, points, degree, closed, u, count);
}

bool removeKnotFromData(std::vector<double>& knots, std::vector<Qx3DVector>& points, int degree,
                        bool closed, double u, int& count) {
    return removeFromData(knots, points, degree, closed, u, count);
}

bool knotRemovalError(int r, const std::vector<double>& knots,
                      const std::vector<Qx3DVector>& points, int degree, double& error) {
    return removalError<Qx2DVector>(
        r, knots, degree, static_cast<int>(points.size()),
        [&](int i) {
            // The third component is the weight. A zero weight gives non-finite coordinates, which
            // removalError reports as false with an infinite error.
            const Qx3DVector& h = points[static_cast<std::size_t>(i)];
            return Qx2DVector(h.x / h.z, h.y / h.z);
        },
        error);
}

bool knotRemovalError(int r, const std::vector<double>& knots, const std::vector<Qx4DPoint>& points,
                      int degree, double& error) {
    return removalError<Qx3DPoint>(
        r, knots, degree, static_cast<int>(points.size()),
        [&](int i) { return points[static_cast<std::size_t>(i)].to3DPoint(); }, error);
}

bool bsplineKnotRemovalError(int r, const QxBSplineCurve& curve, double& error) {
    return knotRemovalError(r, curve.getKnotVector(), curve.getControlPoints(), curve.getDegree(),
                            error);
}

bool curveKnotRemovalError(int r, const QxNurbsCurve& curve, double& error) {
    if (curve.isEmpty()) {
        error = std::numeric_limits<double>::infinity();
        return false;
    }
    return knotRemovalError(r, curve.getKnotVector(), curve.getControlPoints(), curve.getDegree(),
                            error);
}

double oneBasisFunction(std::span<const double> U, int p, int i, double u) {
    const int last = static_cast<int>(U.size()) - 1; // m: index of the last knot
    if (p < 0 || i < 0 || i + p + 1 > last) {
        return 0.0;
    }
    if (i == 0 && std::fabs(u - U[0]) < 1e-6) {
        return 0.0;
    }
    if (i == last - p - 1 && std::fabs(u - U[last]) < 1e-5) {
        return 0.0;
    }
    // The support is half-open: u at the left knot counts as inside, u at the right knot does not.
    if (U[i] > u || U[i + p + 1] <= u) {
        return 0.0;
    }
    QxBasisScratch N(static_cast<std::size_t>(p) + 1);
    // Degree 0 functions over the p + 1 intervals of the support; at most one of them is 1, namely
    // that of the interval holding u.
    for (int j = 0; j <= p; ++j) {
        N[j] = (U[i + j] <= u && u < U[i + j + 1]) ? 1.0 : 0.0;
    }
    // Raises the degree in place, N[j] becoming the degree k function of index i + j. Entries
    // below 1e-6 are taken as 0, which also skips the division for empty intervals at repeated
    // knots. For knots 0, 1, 2, 3 with p = 2, i = 0 and u = 1.5, N goes from {0, 1, 0} to {0.5,
    // 0.5, 0}, and N[0] ends at 0.375 + 0.375 = 0.75.
    for (int k = 1; k <= p; ++k) {
        double saved = std::fabs(N[0]) < 1e-6 ? 0.0 : (u - U[i]) * N[0] / (U[i + k] - U[i]);
        for (int j = 0; j <= p - k; ++j) {
            const double left = U[i + j + 1];
            const double right = U[i + j + k + 1];
            if (std::fabs(N[j + 1]) < 1e-6) {
                N[j] = saved;
                saved = 0.0;
            } else {
                const double temp = N[j + 1] / (right - left);
                N[j] = saved + (right - u) * temp;
                saved = (u - left) * temp;
            }
        }
    }
    return N[0];
}
