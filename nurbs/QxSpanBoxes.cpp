/*
 * Gathers homogeneous control points into axis-aligned boxes that are cheap to compare. The curve
 * and patch functions pick the points of one span through wrappedIndex, divide each by its weight
 * and grow a box that starts out empty. A span below the degree, or a shape without points, leaves
 * the box empty, and an empty box overlaps nothing. The divisions need non-zero weights, so
 * allWeightsPositive belongs before them.
 */
#include "nurbs/QxSpanBoxes.h"

#include "nurbs/QxKnotRules.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

void QxSpanBox::add(double x, double y, double z) {
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        // The first point replaces the initial zeros; otherwise a box around (5, 5, 5) alone would
        // also reach back to the origin.
        min[k] = empty ? p[k] : std::min(min[k], p[k]);
        max[k] = empty ? p[k] : std::max(max[k], p[k]);
    }
    empty = false;
}

void QxSpanBox::add(const QxSpanBox& other) {
    if (!other.empty) {
        add(other.min[0], other.min[1], other.min[2]);
        add(other.max[0], other.max[1], other.max[2]);
    }
}

bool QxSpanBox::overlaps(const QxSpanBox& other, double margin) const {
    if (empty || other.empty) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        // Both boxes grow, so a gap of up to twice the margin still counts as overlap: with margin
        // 0.5, a box ending at 1 and one starting at 2 compare 1.5 > 1.5, which does not separate
        // them.
        if (min[k] - margin > other.max[k] + margin || other.min[k] - margin > max[k] + margin) {
            return false;
        }
    }
    return true;
}

bool allWeightsPositive(const std::vector<Qx4DPoint>& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const Qx4DPoint& p) { return std::isfinite(p.w) && p.w > 0.0; });
}

double largestCoordinate(const std::vector<Qx4DPoint>& points) {
    double largest = 0.0;
    for (const Qx4DPoint& p : points) {
        largest =
            std::max({largest, std::fabs(p.x / p.w), std::fabs(p.y / p.w), std::fabs(p.z / p.w)});
    }
    return largest;
}

namespace {

void addCartesian(QxSpanBox& box, const Qx4DPoint& p) {
    box.add(p.x / p.w, p.y / p.w, p.z / p.w);
}

} // namespace

QxSpanBox curveSpanBox(const QxNurbsCurve& curve, int span) {
    QxSpanBox box;
    const std::vector<Qx4DPoint>& points = curve.getControlPoints();
    const int p = curve.getDegree();
    if (points.empty() || span < p) {
        return box;
    }
    for (int j = 0; j <= p; ++j) {
        addCartesian(box, points[wrappedIndex(span, p, j, points.size())]);
    }
    return box;
}

QxSpanBox surfacePatchBox(const QxNurbsSurface& surface, int spanU, int spanV) {
    QxSpanBox box;
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    const int pu = surface.getDegree(1);
    const int pv = surface.getDegree(2);
    const int cu = surface.getControlPointCount(1);
    const int cv = surface.getControlPointCount(2);
    if (grid.empty() || cu <= 0 || cv <= 0 || spanU < pu || spanV < pv ||
        grid.size() < static_cast<std::size_t>(cu) * static_cast<std::size_t>(cv)) {
        return box;
    }
    const auto countU = static_cast<std::size_t>(cu);
    const auto countV = static_cast<std::size_t>(cv);
    for (int b = 0; b <= pv; ++b) {
        // u runs fastest in the grid, so a v index is scaled by the u count: with 5 points in u, v
        // index 2 starts at entry 10.
        const std::size_t row = wrappedIndex(spanV, pv, b, countV) * countU;
        for (int a = 0; a <= pu; ++a) {
            addCartesian(box, grid[row + wrappedIndex(spanU, pu, a, countU)]);
        }
    }
    return box;
}
