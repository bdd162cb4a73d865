/*
 * Rotates control points by one place and shifts the matching knot vector by one interval, so that
 * the two stay in step. Curves and surfaces share the knot helper; a surface applies the rotation
 * to each line of its grid along the chosen direction. Both work on copies and hand them back
 * through init, with the counts, degrees and closed flags unchanged.
 */
#include "nurbs/QxSeamShift.h"

#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <vector>

namespace {

// The knot vector shifted by one interval; empty when it has too few knots.
std::vector<double> shiftedKnots(const std::vector<double>& k, bool backward) {
    const std::size_t m = k.size();
    std::vector<double> out;
    if (m < 2) {
        return out;
    }
    out.reserve(m);
    // The new outer knot takes its distance from the interval at the opposite end. {0, 1, 3, 4}
    // becomes {-1, 0, 1, 3} backward and {1, 3, 4, 5} forward, so the count stays the same.
    if (backward) {
        out.push_back(k[0] - (k[m - 1] - k[m - 2]));
        out.insert(out.end(), k.begin(), k.end() - 1);
    } else {
        out.insert(out.end(), k.begin() + 1, k.end());
        out.push_back(k[m - 1] + (k[1] - k[0]));
    }
    return out;
}

} // namespace

bool shiftClosedCurveSeam(QxNurbsCurve& curve, int shiftDirection) {
    // A rejected curve keeps its closed flag but has nothing to shift.
    if (!curve.isClosed() || curve.isEmpty() || (shiftDirection != 0 && shiftDirection != 1)) {
        return false;
    }
    const bool backward = shiftDirection == 1;
    std::vector<double> knots = shiftedKnots(curve.getKnotVector(), backward);
    std::vector<Qx4DPoint> points = curve.getControlPoints();
    if (knots.empty() || points.empty()) {
        return true;
    }
    if (backward) {
        // Reverse iterators turn the left rotation into a right one: {P0, P1, P2} becomes {P2, P0,
        // P1}.
        std::rotate(points.rbegin(), points.rbegin() + 1, points.rend());
    } else {
        std::rotate(points.begin(), points.begin() + 1, points.end());
    }
    // init keeps the curve when the shifted knot count no longer fits.
    curve.init(curve.getDegree(), std::move(knots), std::move(points), true, false);
    return true;
}

bool shiftClosedSurfaceSeam(int direction, int shiftDirection, QxNurbsSurface& surface) {
    if (!surface.isClosed(direction) || surface.isEmpty() ||
        (shiftDirection != 0 && shiftDirection != 1)) {
        return false;
    }
    const bool backward = shiftDirection == 1;
    const bool alongU = direction == 1;
    std::vector<double> knots = shiftedKnots(surface.getKnotVector(direction), backward);
    std::vector<Qx4DPoint> grid = surface.getControlPoints();
    const int cu = surface.getControlPointCount(1);
    const int cv = surface.getControlPointCount(2);
    if (knots.empty() || grid.empty()) {
        return true;
    }
    const int length = alongU ? cu : cv;
    const int lines = alongU ? cv : cu;
    std::vector<Qx4DPoint> line(static_cast<std::size_t>(length));
    for (int a = 0; a < lines; ++a) {
        // Along u a line is contiguous; along v its points lie cu apart. With cu = 4, k = 1 and a
        // = 2 the element is 9 along u and 6 along v.
        auto index = [&](int k) {
            return alongU ? static_cast<std::size_t>(k) + static_cast<std::size_t>(cu) * a
                          : static_cast<std::size_t>(a) + static_cast<std::size_t>(cu) * k;
        };
        for (int k = 0; k < length; ++k) {
            line[k] = grid[index(k)];
        }
        if (backward) {
            std::rotate(line.rbegin(), line.rbegin() + 1, line.rend());
        } else {
            std::rotate(line.begin(), line.begin() + 1, line.end());
        }
        for (int k = 0; k < length; ++k) {
            grid[index(k)] = line[k];
        }
    }
    // The same flag picks the branch in both lines, so the shifted knots are moved from just once
    // and the other direction keeps its own.
    std::vector<double> knotsU = alongU ? std::move(knots) : surface.getKnotVector(1);
    std::vector<double> knotsV = alongU ? surface.getKnotVector(2) : std::move(knots);
    surface.init(std::move(knotsU), std::move(knotsV), cu, cv, std::move(grid),
                 surface.getDegree(1), surface.getDegree(2), surface.isClosed(1),
                 surface.isClosed(2), false, 0.0, false);
    return true;
}
