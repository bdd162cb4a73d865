/*
 * Adds a list of knot values to a curve, or to one direction of a surface, in a single backward
 * sweep. For open objects acceptedValues sorts and filters the list, refineLine computes the new
 * knots and points for one line of control points, and init installs them. A surface is treated as
 * a set of such lines, copied out of its grid and back into a larger one. New data are built in
 * separate buffers, so an open object is not touched before init. Closed objects go through single
 * insertion value by value.
 */
#include "nurbs/QxKnotRefinement.h"

#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr double refineTolerance = 1e-9;

std::size_t refineAt(int i) {
    return static_cast<std::size_t>(i);
}

// The values insertion one at a time would take, ascending.
std::vector<double> acceptedValues(const std::vector<double>& knots, int p,
                                   std::span<const double> values) {
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> out;
    const std::size_t m = knots.size();
    // Indices p and m - p - 1 below need at least 2p + 2 knots; with fewer, nothing is accepted.
    if (p <= 0 || m < 2 * refineAt(p) + 2)
        return out;
    const double lo = knots[refineAt(p)];
    const double hi = knots[m - refineAt(p) - 1];
    out.reserve(sorted.size());
    for (const double u : sorted) {
        // A value inside the range but within the tolerance of a clamped end passes here and is
        // dropped further down, because the p + 1 end knots already give s >= p.
        if (!std::isfinite(u) || !(u > lo) || !(u < hi))
            continue;
        const auto first = std::lower_bound(knots.begin(), knots.end(), u - refineTolerance);
        int s = 0;
        for (auto it = first; it != knots.end() && *it < u + refineTolerance; ++it)
            if (std::fabs(*it - u) < refineTolerance)
                ++s;
        // Accepted values are ascending too, so the backward scan can stop at the first one that
        // differs from u. With p = 2 and the input {u, u, u} at a place without a knot, s comes
        // out as 0, 1 and 2, so the third copy is dropped.
        for (auto it = out.rbegin(); it != out.rend() && u - *it < refineTolerance; ++it)
            ++s;
        if (s < p)
            out.push_back(u);
    }
    return out;
}

// The span of x for the refinement: the last i in p ... n with U[i] <= x.
int refineSpan(const std::vector<double>& knots, int p, int n, double x) {
    // upper_bound steps past every knot equal to x, so for a repeated knot i is the last index of
    // its run.
    const auto after = std::upper_bound(knots.begin(), knots.end(), x);
    const int i = static_cast<int>(after - knots.begin()) - 1;
    return std::clamp(i, p, n);
}

// One line of n + 1 control points P refined by the ascending values X into
// n + r + 2 points Q; `refined` receives the new knot vector.
void refineLine(const std::vector<double>& U, int p, const std::vector<double>& X,
                const Qx4DPoint* P, int n, Qx4DPoint* Q, std::vector<double>& refined) {
    const int m = n + p + 1;
    const int r = static_cast<int>(X.size()) - 1;
    refined.resize(U.size() + X.size());
    const int a = refineSpan(U, p, n, X.front());
    const int b = refineSpan(U, p, n, X.back()) + 1;
    // Points up to a - p and from b - 1 on are not affected by the new knots. They are copied as
    // they are, the tail moved up by the r + 1 places the insertion needs.
    for (int j = 0; j <= a - p; ++j)
        Q[j] = P[j];
    for (int j = b - 1; j <= n; ++j)
        Q[j + r + 1] = P[j];
    for (int j = 0; j <= a; ++j)
        refined[refineAt(j)] = U[refineAt(j)];
    for (int j = b + p; j <= m; ++j)
        refined[refineAt(j + r + 1)] = U[refineAt(j)];
    // The values are taken from the largest down, i reading old knots and k writing new ones, so
    // the knots to the right of k are final when the blend uses them. For p = 2, U = {0,0,0,1,1,1}
    // and X = {0.5}, i starts at 4 and k at 5, and Q becomes P0, (P0+P1)/2, (P1+P2)/2, P2.
    int i = b + p - 1;
    int k = b + p + r;
    for (int j = r; j >= 0; --j) {
        const double x = X[refineAt(j)];
        while (x <= U[refineAt(i)] && i > a) {
            Q[k - p - 1] = P[i - p - 1];
            refined[refineAt(k)] = U[refineAt(i)];
            --k;
            --i;
        }
        // Keeps Q[k - p] one place lower before the first blend step overwrites it; the next
        // smaller value still needs it.
        Q[k - p - 1] = Q[k - p];
        for (int l = 1; l <= p; ++l) {
            const int ind = k - p + l;
            double alpha = refined[refineAt(k + l)] - x;
            // An existing knot equal to x makes the blend a plain copy of the next point, and the
            // division is skipped.
            if (alpha == 0.0) {
                Q[ind - 1] = Q[ind];
            } else {
                alpha /= refined[refineAt(k + l)] - U[refineAt(i - p + l)];
                Q[ind - 1] = alpha * Q[ind - 1] + (1.0 - alpha) * Q[ind];
            }
        }
        refined[refineAt(k)] = x;
        --k;
    }
}

} // namespace

bool refineCurveKnots(QxNurbsCurve& curve, std::span<const double> values) {
    if (curve.isEmpty() || values.empty())
        return false;
    if (curve.isClosed()) {
        // The call stands before || so that it runs for each value even after one has succeeded;
        // the other order would stop inserting at the first success.
        bool any = false;
        for (const double u : values)
            any = insertKnot(curve, u, 1) || any;
        return any;
    }
    const int p = curve.getDegree();
    const std::vector<double>& knots = curve.getKnotVector();
    const std::vector<Qx4DPoint>& points = curve.getControlPoints();
    const int count = static_cast<int>(points.size());
    // refineLine indexes the knots up to count + p without checks, so the counts have to agree
    // here.
    if (knots.size() != refineAt(count + p + 1))
        return false;
    const std::vector<double> X = acceptedValues(knots, p, values);
    if (X.empty())
        return false;
    std::vector<Qx4DPoint> refinedPoints(points.size() + X.size());
    std::vector<double> refinedKnots;
    refineLine(knots, p, X, points.data(), count - 1, refinedPoints.data(), refinedKnots);
    return curve.init(p, std::move(refinedKnots), std::move(refinedPoints), false, false);
}

bool refineSurfaceKnots(QxNurbsSurface& surface, std::span<const double> values, int direction) {
    if (surface.isEmpty() || values.empty())
        return false;
    const int d = direction == 1 ? 1 : 2;
    if (surface.isClosed(d)) {
        bool any = false;
        for (const double u : values)
            any = insertSurfaceKnot(surface, u, 1, d) || any;
        return any;
    }
    const int p = surface.getDegree(d);
    const int n = surface.getControlPointCount(d);
    const std::vector<double>& knots = surface.getKnotVector(d);
    if (knots.size() != refineAt(n + p + 1))
        return false;
    const std::vector<double> X = acceptedValues(knots, p, values);
    if (X.empty())
        return false;

    const bool alongU = d == 1;
    const int cu = surface.getControlPointCount(1);
    const int cv = surface.getControlPointCount(2);
    const int lines = alongU ? cv : cu;
    const int refinedCount = n + static_cast<int>(X.size());
    const int newCu = alongU ? refinedCount : cu;
    const int newCv = alongU ? cv : refinedCount;
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    std::vector<Qx4DPoint> newGrid(refineAt(newCu) * refineAt(newCv));
    std::vector<Qx4DPoint> line(refineAt(n));
    std::vector<Qx4DPoint> refinedLine(refineAt(refinedCount));
    std::vector<double> refinedKnots;
    for (int a = 0; a < lines; ++a) {
        // The grid stores u fastest (index u + cu * v), so a line along v is scattered in memory
        // and is gathered into a contiguous buffer for refineLine.
        for (int k = 0; k < n; ++k)
            line[refineAt(k)] = alongU ? grid[refineAt(k) + refineAt(cu) * refineAt(a)]
                                       : grid[refineAt(a) + refineAt(cu) * refineAt(k)];
        refineLine(knots, p, X, line.data(), n - 1, refinedLine.data(), refinedKnots);
        for (int k = 0; k < refinedCount; ++k) {
            // The stride is the new u count. Refining u from 3 to 4 points moves the start of row
            // a from 3a to 4a; refining v leaves the stride unchanged.
            const std::size_t target = alongU ? refineAt(k) + refineAt(newCu) * refineAt(a)
                                              : refineAt(a) + refineAt(newCu) * refineAt(k);
            newGrid[target] = refinedLine[refineAt(k)];
        }
    }
    // Without lines refineLine has not run and refinedKnots is still empty. Otherwise each line
    // has produced the same knot vector, and the last one is used.
    if (lines == 0)
        return false;
    std::vector<double> knotsU = alongU ? std::move(refinedKnots) : surface.getKnotVector(1);
    std::vector<double> knotsV = alongU ? surface.getKnotVector(2) : std::move(refinedKnots);
    // The refined direction is open at this point, but the other one may be closed, so both flags
    // are passed on.
    return surface.init(std::move(knotsU), std::move(knotsV), newCu, newCv, std::move(newGrid),
                        surface.getDegree(1), surface.getDegree(2), surface.isClosed(1),
                        surface.isClosed(2), false, 0.1, true);
}
