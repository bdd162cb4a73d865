/*
 * Inserts a knot in two stages: planInsertion checks the request and works out everything that
 * depends on the knots alone, then refineLine applies that plan to one row of control points.
 * Curves run it once, surfaces once for each line across the chosen direction, so the blending
 * factors are computed a single time. The object is rebuilt through init only after the new knots
 * and points are complete, so a rejected request leaves it unchanged. Closed objects use the same
 * blending on a row extended by its first p points, with the results wrapped back.
 */
#include "nurbs/QxKnotInsertion.h"

#include "geometry/QxBSplineBasis.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotInsertionDetail.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Knots closer than this count as equal, and a parameter may lie outside the range by as much.
constexpr double knotTolerance = 1e-9;

int positiveModulo(int i, int n) {
    // The remainder takes the sign of i in C++: -1 % 5 is -1, which becomes 4 here.
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// Everything of one insertion that does not depend on the control points:
// the position, the count, the new knot vector and the blending factors.
struct InsertionPlan {
    int degree = 0;
    int k = 0;      // last knot index equal to u
    int s = 0;      // multiplicity u had before
    int copies = 0; // r
    std::vector<double> knots;
    // alpha[(j - 1) * (degree + 1) + i] for j = 1 ... copies, i = 0 ... p - j - s.
    std::vector<double> alpha;
};

// Closed objects: the knot vector of the plain insertion is replaced by a
// periodic one, in which every knot congruent to k (mod the old point count)
// receives the copies, and as many entries as were added before k and after k
// are dropped at the front and the back.
std::vector<double> periodicKnots(const std::vector<double>& U, int k, int copies, int pointCount,
                                  double delta) {
    const int m = static_cast<int>(U.size());
    std::vector<double> emitted;
    emitted.reserve(U.size() + static_cast<std::size_t>(copies) * (m / pointCount + 2));
    int front = 0;
    int back = 0;
    // For 5 points of degree 2 with knots -2 ... 7 and u = 2.5, k is 4 and delta 0.5. Indices 4
    // and 9 are congruent, so 2.5 and 7.5 are added; 7.5 lies after k and is dropped at the back.
    // That leaves 11 knots, in which those 6 places apart still differ by the period 5.
    for (int t = 0; t < m; ++t) {
        emitted.push_back(U[t]);
        if ((k - t) % pointCount == 0) {
            for (int c = 0; c < copies; ++c) {
                emitted.push_back(U[t] + delta);
            }
            // Dropping as many entries in front as were added before k keeps the start of the
            // parameter range at its old index.
            if (t < k) {
                front += copies;
            } else if (t > k) {
                back += copies;
            }
        }
    }
    return {emitted.begin() + front, emitted.end() - back};
}

bool planInsertion(const std::vector<double>& U, int p, int pointCount, bool closed, double u,
                   int times, double lo, double hi, InsertionPlan& plan) {
    if (p <= 0 || pointCount <= 0 || times < 1 || !std::isfinite(u) || u < lo - knotTolerance ||
        u > hi + knotTolerance) {
        return false;
    }
    const int m = static_cast<int>(U.size());
    int k = findKnotSpan(U, u, p);
    if (k < 0) {
        return false;
    }
    // Moves to the last copy of u, since the index formulas below count back from there by the
    // multiplicity s. The bound keeps k inside the usable range when u is the end knot.
    while (k + 1 < m - p && std::fabs(U[k + 1] - u) < knotTolerance) {
        ++k;
    }
    int s = 0;
    for (double knot : U) {
        if (std::fabs(knot - u) < knotTolerance) {
            ++s;
        }
    }
    // At multiplicity p the curve already passes through a control point at u, so a further
    // insertion is refused.
    if (s >= p) {
        return false;
    }
    // A value just outside the range (by exactly the tolerance) would land
    // outside its span and break the knot order or read past the points.
    const int workCount = closed ? pointCount + p : pointCount;
    // refineLine reads point k - s and the blending factors read knots up to index k + p - s, so
    // both must exist. A closed row counts its p repeated points as well.
    if (k + 1 >= m || (s == 0 && (u < U[k] || u > U[k + 1])) || k - s >= workCount ||
        k + p - s >= m) {
        return false;
    }
    // Asking for more copies than fit is not an error: a cubic knot of multiplicity 1 with times =
    // 5 receives 2.
    const int r = std::min(times, p - s);

    plan.degree = p;
    plan.k = k;
    plan.s = s;
    plan.copies = r;
    if (closed) {
        plan.knots = periodicKnots(U, k, r, pointCount, u - U[k]);
    } else {
        plan.knots.clear();
        plan.knots.reserve(U.size() + static_cast<std::size_t>(r));
        plan.knots.insert(plan.knots.end(), U.begin(), U.begin() + k + 1);
        plan.knots.insert(plan.knots.end(), static_cast<std::size_t>(r), u);
        plan.knots.insert(plan.knots.end(), U.begin() + k + 1, U.end());
    }
    plan.alpha.assign(static_cast<std::size_t>(r) * (p + 1), 0.0);
    for (int j = 1; j <= r; ++j) {
        const int L = k - p + j;
        // Round j blends over the knots from L + i to i + k + 1. For knots 0, 0, 0, 1, 1, 1 of
        // degree 2 and u = 0.5, k is 2 and both factors of the only round are 0.5. An interval of
        // no length gets factor 0 instead of a division by zero.
        for (int i = 0; i <= p - j - s; ++i) {
            const double d = U[i + k + 1] - U[L + i];
            plan.alpha[static_cast<std::size_t>(j - 1) * (p + 1) + i] =
                std::fabs(d) < knotTolerance ? 0.0 : (u - U[L + i]) / d;
        }
    }
    return true;
}

// Refines one line of control points. Pw is the line, for a closed object
// followed by its first p points again; Q receives N = n + r points, every
// write taken modulo N. R is scratch space of p + 1 points.
template <typename Point>
void refineLine(const InsertionPlan& plan, const Point* Pw, int pwSize, Point* Q, int N, Point* R) {
    const int p = plan.degree;
    const int k = plan.k;
    const int s = plan.s;
    const int r = plan.copies;
    // Points before and after the affected stretch are copied first, the latter moved up by r. The
    // blended points must come afterwards: in a closed row the stretch can wrap past the end and
    // replace a copied point. With n = 5, p = 2, k = 6 and one insertion, the second blended point
    // goes to index 6 modulo 6 = 0.
    for (int i = 0; i <= k - p; ++i) {
        Q[positiveModulo(i, N)] = Pw[i];
    }
    for (int i = k - s; i < pwSize; ++i) {
        Q[positiveModulo(i + r, N)] = Pw[i];
    }
    for (int i = 0; i <= p - s; ++i) {
        R[i] = Pw[k - p + i];
    }
    for (int j = 1; j <= r; ++j) {
        const int L = k - p + j;
        const double* a = &plan.alpha[static_cast<std::size_t>(j - 1) * (p + 1)];
        // Works in place, so i has to rise: R[i + 1] must still hold the value of the previous
        // round when R[i] is formed.
        for (int i = 0; i <= p - j - s; ++i) {
            R[i] = a[i] * R[i + 1] + (1.0 - a[i]) * R[i];
        }
        // Each round settles its two outermost points, one from the left and one from the right.
        // In the degree 2 example they are the midpoints of P0 P1 and P1 P2, stored at indices 1
        // and 2.
        Q[positiveModulo(L, N)] = R[0];
        if (p - j - s >= 0) {
            Q[positiveModulo(k + r - j - s, N)] = R[p - j - s];
        }
    }
    // What remains between the two sides after the last round fills the gap. One insertion into a
    // cubic segment leaves one such point, R[1].
    const int L = k - p + r;
    for (int i = L + 1; i < k - s; ++i) {
        Q[positiveModulo(i, N)] = R[i - L];
    }
}

template <typename Point>
bool refineCurve(const InsertionPlan& plan, const std::vector<Point>& points, bool closed,
                 std::vector<Point>& out) {
    const int n = static_cast<int>(points.size());
    const int p = plan.degree;
    std::vector<Point> Pw(points);
    // The index is taken modulo n because the degree may exceed the number of points.
    if (closed) {
        for (int i = 0; i < p; ++i) {
            Pw.push_back(points[static_cast<std::size_t>(i % n)]);
        }
    }
    const int N = n + plan.copies;
    out.assign(static_cast<std::size_t>(N), Point{});
    std::vector<Point> R(static_cast<std::size_t>(p) + 1);
    refineLine(plan, Pw.data(), static_cast<int>(Pw.size()), out.data(), N, R.data());
    return true;
}

} // namespace

bool insertKnot(QxNurbsCurve& curve, double u, int times) {
    double lo = 0.0;
    double hi = 0.0;
    if (curve.isEmpty() || !curve.getParameterRange(lo, hi)) {
        return false;
    }
    const int p = curve.getDegree();
    InsertionPlan plan;
    if (!planInsertion(curve.getKnotVector(), p, static_cast<int>(curve.getControlPointCount()),
                       curve.isClosed(), u, times, lo, hi, plan)) {
        return false;
    }
    // The refined points go into their own vector, as the curve's points are still being read.
    std::vector<Qx4DPoint> points;
    refineCurve(plan, curve.getControlPoints(), curve.isClosed(), points);
    curve.init(p, std::move(plan.knots), std::move(points), curve.isClosed(), false);
    return true;
}

bool insertBSplineKnot(QxBSplineCurve& curve, double u, int times) {
    double lo = 0.0;
    double hi = 0.0;
    if (curve.getDegree() <= 0 || curve.getControlPointCount() == 0 ||
        !curve.getParameterRange(lo, hi)) {
        return false;
    }
    const int p = curve.getDegree();
    InsertionPlan plan;
    if (!planInsertion(curve.getKnotVector(), p, static_cast<int>(curve.getControlPointCount()),
                       curve.isClosed(), u, times, lo, hi, plan)) {
        return false;
    }
    std::vector<Qx3DVector> points;
    refineCurve(plan, curve.getControlPoints(), curve.isClosed(), points);
    // This init takes the points before the knots, the reverse of the one for QxNurbsCurve.
    curve.init(p, std::move(points), std::move(plan.knots), curve.isClosed());
    return true;
}

bool insertSurfaceKnotWithSeams(QxNurbsSurface& surface, double u, int times, int direction,
                                bool normalizeSeams) {
    if (surface.isEmpty()) {
        return false;
    }
    const bool alongU = direction == 1;
    const int d = alongU ? 1 : 2;
    double lo = 0.0;
    double hi = 0.0;
    if (!surface.getParameterRange(lo, hi, d)) {
        return false;
    }
    const int p = surface.getDegree(d);
    const int n = surface.getControlPointCount(d);
    const bool closed = surface.isClosed(d);
    InsertionPlan plan;
    if (!planInsertion(surface.getKnotVector(d), p, n, closed, u, times, lo, hi, plan)) {
        return false;
    }
    const int cu = surface.getControlPointCount(1);
    const int cv = surface.getControlPointCount(2);
    const int lines = alongU ? cv : cu;
    const int N = n + plan.copies;
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    // The u index runs fastest, so an insertion in u changes the stride. In a grid of 4 by 3
    // points, (2, 1) sits at 2 + 4 = 6; with 5 points in u that place is 2 + 5 = 7.
    auto gridIndex = [cu](int i, int j) {
        return static_cast<std::size_t>(i) + static_cast<std::size_t>(cu) * j;
    };

    const int pwSize = closed ? n + p : n;
    std::vector<Qx4DPoint> Pw(static_cast<std::size_t>(pwSize));
    // The buffers serve all lines without being cleared, since refineLine writes each of the N
    // entries of Q every time.
    std::vector<Qx4DPoint> Q(static_cast<std::size_t>(N));
    std::vector<Qx4DPoint> R(static_cast<std::size_t>(p) + 1);
    const int newCu = alongU ? N : cu;
    const int newCv = alongU ? cv : N;
    std::vector<Qx4DPoint> newGrid(static_cast<std::size_t>(newCu) * newCv);
    for (int a = 0; a < lines; ++a) {
        for (int k = 0; k < pwSize; ++k) {
            const int along = k % n;
            Pw[k] = alongU ? grid[gridIndex(along, a)] : grid[gridIndex(a, along)];
        }
        refineLine(plan, Pw.data(), pwSize, Q.data(), N, R.data());
        for (int k = 0; k < N; ++k) {
            const std::size_t target =
                alongU ? static_cast<std::size_t>(k) + static_cast<std::size_t>(newCu) * a
                       : static_cast<std::size_t>(a) + static_cast<std::size_t>(newCu) * k;
            newGrid[target] = Q[k];
        }
    }
    // Only the direction of the insertion takes the planned knots; the other keeps a copy of its
    // own, made before init replaces the surface's data.
    std::vector<double> knotsU = alongU ? std::move(plan.knots) : surface.getKnotVector(1);
    std::vector<double> knotsV = alongU ? surface.getKnotVector(2) : std::move(plan.knots);
    surface.init(std::move(knotsU), std::move(knotsV), newCu, newCv, std::move(newGrid),
                 surface.getDegree(1), surface.getDegree(2), surface.isClosed(1),
                 surface.isClosed(2), false, 0.1, normalizeSeams);
    return true;
}

bool insertSurfaceKnot(QxNurbsSurface& surface, double u, int times, int direction) {
    return insertSurfaceKnotWithSeams(surface, u, times, direction, true);
}
