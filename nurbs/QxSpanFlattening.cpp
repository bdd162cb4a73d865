/*
 * Straightens chosen spans by knot insertion followed by moving control points. The separators'
 * knot values are taken from the shape before any change, raised to multiplicity p in the working
 * copy, and then looked up in the refined knot vector to find the control points the shape passes
 * through there. Only the points between two such corners one piece apart are moved, so the order
 * matters: corners exist only once the knots are raised. The curve and surface versions run the
 * same steps, the surface one repeating the last for each line of control points.
 */
#include "nurbs/QxSpanFlattening.h"

#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSeamShift.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Shared by the collecting and the lookup of knot values: values closer than this are collected
// once, and the lookup matches them with the same width.
constexpr double kKnotTolerance = 5e-5;

// Indices outside the range read as not selected, which lets callers ask for i - 1 and i + 1
// without checking bounds.
bool separatorSelected(const std::vector<bool>& selected, int count, int i) {
    return i >= 0 && i < count && static_cast<std::size_t>(i) < selected.size() &&
           selected[static_cast<std::size_t>(i)];
}

// The % operator keeps the sign of the value, so -1 % 5 is -1 and has to be lifted to 4 to serve
// as an index.
int positiveModulo(int value, int modulus) {
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// The points strictly inside each piece between consecutive corners (at most
// p apart) evenly on the chord of its ends, weights interpolated too.
template <class Get, class Set>
void straightenPieces(const std::vector<int>& corners, int p, int m, Get get, Set set) {
    if (m <= 0)
        return;
    for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
        const int a = corners[k];
        const int b = corners[k + 1];
        // Corners more than p apart have unselected spans between them, which must keep their
        // shape. A piece across the seam has b below a, so it passes this test and relies on the
        // modulo below: with p = 3 and m = 8, corners 7 and 2 move points 0 and 1.
        if (b - a > p)
            continue;
        const Qx4DPoint first = get(positiveModulo(a, m));
        const Qx4DPoint last = get(positiveModulo(b, m));
        // Corners themselves are not written, so neighbouring pieces can share one. For p = 3 the
        // two inner points get 2/3 and 1/3 of the first end; for p = 1 there is nothing to move.
        for (int i = 1; i < p; ++i) {
            const double dp = static_cast<double>(p);
            set(positiveModulo(a + i, m), first * ((p - i) / dp) + last * (i / dp));
        }
    }
}

} // namespace

bool hasAdjacentSelectedSeparators(const std::vector<bool>& selected, int separatorCount,
                                   bool closed) {
    for (int i = 0; i + 1 < separatorCount; ++i)
        if (separatorSelected(selected, separatorCount, i) &&
            separatorSelected(selected, separatorCount, i + 1))
            return true;
    // The count test keeps a single separator from being taken as its own neighbour.
    return closed && separatorCount > 1 &&
           separatorSelected(selected, separatorCount, separatorCount - 1) &&
           separatorSelected(selected, separatorCount, 0);
}

std::vector<double> flattenedSeparatorKnots(const std::vector<double>& knots, int degree,
                                            bool closed, const std::vector<bool>& selected,
                                            bool& lastIsEnd) {
    lastIsEnd = false;
    std::vector<double> values;
    const int p = degree;
    // The p knots before the first separator and the p after the last are left out; a closed
    // direction drops one more, because its end is the seam again. An open cubic with 10 knots has
    // 4 separators, at indices 3 to 6.
    const int n = static_cast<int>(knots.size()) - 2 * p - (closed ? 1 : 0);
    const auto sel = [&](int i) { return separatorSelected(selected, n, i); };
    for (int i = 0; i < n; ++i) {
        if (!sel(i) || !(i == n - 1 || sel(i - 1) || sel(i + 1)))
            continue;
        const double t = knots[static_cast<std::size_t>(p + i)];
        if (!values.empty() && t - values.back() < kKnotTolerance)
            continue;
        if (i == n - 1) {
            if (!closed) {
                values.push_back(t);
                lastIsEnd = true;
                break;
            }
            // The test at the top of the loop lets the last separator through without a neighbour,
            // so a closed direction checks here for one on either side, separator 0 being the one
            // across the seam.
            if (!sel(n - 2) && !sel(0))
                continue;
        }
        values.push_back(t);
    }
    return values;
}

// Walks the knots and the values together, so the values must be in knot order; one that is not
// found stops the matching of all later ones.
std::vector<int> flattenedCornerIndices(const std::vector<double>& knots, int degree, bool closed,
                                        int controlPointCount, const std::vector<double>& values) {
    std::vector<int> corners;
    const int p = degree;
    const int count = static_cast<int>(knots.size());
    std::size_t k = 0;
    for (int n = p; n < count - p && k < values.size(); ++n) {
        if (std::fabs(knots[static_cast<std::size_t>(n)] - values[k]) < kKnotTolerance) {
            // With p equal knots starting at index n, the shape passes through control point n -
            // 1. For p = 3 and knots 0 0 0 0 1 1 1 2 2 2 2, value 1 is met at n = 4 and gives
            // corner 3. An open start has p + 1 equal knots and passes through point 0 instead.
            corners.push_back(n == p && !closed ? 0 : n - 1);
            ++k;
            if (n != p)
                n += p - 1;
        }
    }
    if (closed && !corners.empty() && corners.front() == p - 1) {
        // A single seam corner has nothing to pair with: it stays alone and
        // straightens nothing.
        if (corners.size() >= 2 && corners[1] != 2 * p - 1)
            corners.erase(corners.begin());
        if (corners.back() == controlPointCount - 1)
            corners.push_back(p - 1);
    }
    return corners;
}

QxNurbsCurve flattenCurveSpans(const QxNurbsCurve& curve, const std::vector<bool>& selected) {
    QxNurbsCurve w(curve);
    if (curve.isEmpty())
        return w;
    const int p = curve.getDegree();
    const bool closed = curve.isClosed();
    // Refers to the untouched input, not to w, so separator numbers keep matching the selection
    // while w gains knots.
    const std::vector<double>& knots = curve.getKnotVector();
    const int n = static_cast<int>(knots.size()) - 2 * p - (closed ? 1 : 0);
    const auto sel = [&](int i) { return separatorSelected(selected, n, i); };

    if (closed && sel(0) && (sel(1) || sel(n - 1))) {
        shiftClosedCurveSeam(w, 1);
        // The knot to raise is read from the shifted vector, since the seam is raised between the
        // two shifts rather than in the loop below.
        const double seam = w.getKnotVector()[static_cast<std::size_t>(p + 1)];
        const int missing = p - w.getKnotMultiplicity(seam);
        if (missing > 0)
            insertKnot(w, seam, missing);
        shiftClosedCurveSeam(w, 0);
        w.updateBoundingBox();
    }

    bool lastIsEnd = false;
    const std::vector<double> values = flattenedSeparatorKnots(knots, p, closed, selected, lastIsEnd);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The end of an open range stays in the list as a corner for the lookup but gets no
        // insertion.
        if (lastIsEnd && k + 1 == values.size())
            break;
        // Insertion adds only what is lacking and keeps the shape: a simple knot of a cubic gets 2
        // more, one already at multiplicity 3 none.
        const int missing = p - w.getKnotMultiplicity(values[k]);
        if (missing > 0)
            insertKnot(w, values[k], missing);
    }

    // Must be counted after the insertions, since each one adds control points and the corner
    // indices refer to the refined curve.
    const int m = static_cast<int>(w.getControlPointCount());
    const std::vector<int> corners =
        flattenedCornerIndices(w.getKnotVector(), p, closed, m, values);
    straightenPieces(
        corners, p, m,
        [&w](int i) {
            Qx4DPoint point;
            w.getControlPoint(point, static_cast<unsigned>(i));
            return point;
        },
        [&w](int i, const Qx4DPoint& point) { w.setControlPoint(point, static_cast<unsigned>(i)); });
    w.updateBoundingBox();
    return w;
}

void flattenSurfaceSpans(QxNurbsSurface& working, const QxNurbsSurface& original, int direction,
                         const std::vector<bool>& selected) {
    if (original.isEmpty() || working.isEmpty())
        return;
    const int d = direction == 1 ? 1 : 2;
    const int p = original.getDegree(d);
    const bool closed = original.isClosed(d);
    // Taken from `original` because `working` may already carry knots from an earlier step, which
    // would renumber the separators.
    const std::vector<double>& knots = original.getKnotVector(d);
    const int n = static_cast<int>(knots.size()) - 2 * p - (closed ? 1 : 0);
    const auto sel = [&](int i) { return separatorSelected(selected, n, i); };

    if (closed && sel(0) && (sel(1) || sel(n - 1))) {
        shiftClosedSurfaceSeam(d, 1, working);
        const double seam = working.getKnotVector(d)[static_cast<std::size_t>(p + 1)];
        const int missing = p - working.getKnotMultiplicity(seam, d);
        if (missing > 0)
            insertSurfaceKnot(working, seam, missing, d);
        shiftClosedSurfaceSeam(d, 0, working);
    }

    bool lastIsEnd = false;
    const std::vector<double> values = flattenedSeparatorKnots(knots, p, closed, selected, lastIsEnd);
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (lastIsEnd && k + 1 == values.size())
            break;
        const int missing = p - working.getKnotMultiplicity(values[k], d);
        if (missing > 0)
            insertSurfaceKnot(working, values[k], missing, d);
    }

    const int m = working.getControlPointCount(d);
    const int other = working.getControlPointCount(d == 1 ? 2 : 1);
    // Corners depend on the knot vector alone, so one list serves every line of control points
    // across this direction.
    const std::vector<int> corners =
        flattenedCornerIndices(working.getKnotVector(d), p, closed, m, values);
    for (int j = 0; j < other; ++j) {
        const auto at = [d, j](int i) {
            return d == 1 ? std::pair<unsigned, unsigned>(static_cast<unsigned>(i), static_cast<unsigned>(j))
                          : std::pair<unsigned, unsigned>(static_cast<unsigned>(j), static_cast<unsigned>(i));
        };
        straightenPieces(
            corners, p, m,
            [&](int i) {
                Qx4DPoint point;
                const auto [u, v] = at(i);
                working.getControlPoint(u, v, point);
                return point;
            },
            [&](int i, const Qx4DPoint& point) {
                const auto [u, v] = at(i);
                working.setControlPoint(u, v, point);
            });
    }
    working.updateBoundingBox();
}
