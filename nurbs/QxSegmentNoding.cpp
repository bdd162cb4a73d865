/*
 * Cuts planar segments at their crossings, touches and overlaps, so that the pieces meet at shared
 * points. A quadtree of segment boxes proposes pairs, the pair tests record split parameters per
 * segment, the segments are then cut, and finally close points are merged and collapsed pieces
 * dropped. starts and ends index into points and run parallel to ids; all four vectors are
 * rewritten in place.
 */
#include "nurbs/QxSegmentNoding.h"

#include "geometry/QxMaxMinBox.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointIndex2D.h"
#include "geometry/QxQuadTree.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Radius of the point merge after splitting, in normalised-plane units.
constexpr double mergeRadius = 0.01;

// Adds the parameter of `p` on the line a -> b to `list` when it lies on the
// line within 1e-6 strictly inside (1e-4, 0.9999); skipped when p is an end of
// that segment.
void addEndOnLine(const Qx2DVector& p, const Qx2DVector& a, const Qx2DVector& b,
                  std::optional<std::vector<double>>& list) {
    if (p == a || p == b) {
        return;
    }
    double t = 0.0;
    if (isPointOnLine2D(a.x, a.y, b.x, b.y, p.x, p.y, 1e-6, t) && t > 1e-4 && t < 0.9999) {
        if (!list) {
            list.emplace();
        }
        list->push_back(t);
    }
}

void addSplit(std::optional<std::vector<double>>& list, double value) {
    if (!list) {
        list.emplace();
    }
    list->push_back(value);
}

} // namespace

bool intersectLines2D(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                      const Qx2DVector& d, double& s, double& t) {
    const Qx2DVector ab = b - a;
    const Qx2DVector cd = d - c;
    // Solves a + s * ab = c + t * cd by cross products. For (0,0)-(4,0) and (1,-1)-(1,3), det is
    // -16 and both s and t are 0.25, the point (1,0). The lines are infinite, so s and t may fall
    // outside 0 to 1.
    const double det = ab.y * cd.x - ab.x * cd.y;
    if (std::fabs(det) < 1e-14) {
        return false;
    }
    const Qx2DVector e = c - a;
    s = (cd.x * e.y - e.x * cd.y) / det;
    t = (ab.x * e.y - ab.y * e.x) / det;
    return true;
}

void nodePlanarSegments(std::vector<Qx2DVector>& points, std::vector<std::int32_t>& starts,
                        std::vector<std::int32_t>& ends, std::vector<std::int32_t>& ids) {
    // Fixed before any piece is appended, so new pieces are not themselves examined.
    const std::size_t count = starts.size();
    if (count == 0) {
        return;
    }
    double maxX = -emptyBoxValue, maxY = -emptyBoxValue;
    double minX = emptyBoxValue, minY = emptyBoxValue;
    for (std::size_t i = 0; i < count; ++i) {
        for (const Qx2DVector& p : {points[starts[i]], points[ends[i]]}) {
            growOutRect(p, maxX, maxY, minX, minY);
        }
    }
    QxQuadTree<std::int32_t> tree(static_cast<float>(maxX + geometricTolerance),
                                  static_cast<float>(maxY + geometricTolerance),
                                  static_cast<float>(minX - geometricTolerance),
                                  static_cast<float>(minY - geometricTolerance));
    for (std::size_t i = 0; i < count; ++i) {
        const Qx2DVector& a = points[starts[i]];
        const Qx2DVector& b = points[ends[i]];
        const float widen = 1e-4f;
        tree.insert(static_cast<float>(std::max(a.x, b.x)) + widen,
                    static_cast<float>(std::max(a.y, b.y)) + widen,
                    static_cast<float>(std::min(a.x, b.x)) - widen,
                    static_cast<float>(std::min(a.y, b.y)) - widen, static_cast<std::int32_t>(i));
    }

    std::vector<std::optional<std::vector<double>>> splits(count);
    std::vector<std::int32_t> found;
    for (std::size_t i = 0; i < count; ++i) {
        const Qx2DVector a = points[starts[i]];
        const Qx2DVector b = points[ends[i]];
        found.clear();
        tree.query(found, static_cast<float>(std::max(a.x, b.x)),
                   static_cast<float>(std::max(a.y, b.y)), static_cast<float>(std::min(a.x, b.x)),
                   static_cast<float>(std::min(a.y, b.y)), 2);
        for (const std::int32_t j : found) {
            // Handles each pair once and skips the segment itself; the split lists of both
            // segments are filled from this single visit.
            if (static_cast<std::size_t>(j) <= i) {
                continue;
            }
            const Qx2DVector c = points[starts[j]];
            const Qx2DVector d = points[ends[j]];
            double s = 0.0;
            double t = 0.0;
            if (intersectLines2D(a, b, c, d, s, t)) {
                const bool insideI = s > 1e-4 && s < 0.9999;
                const bool insideJ = t > 1e-4 && t < 0.9999;
                const bool nearI = s > -1e-4 && s < 1.0001;
                const bool nearJ = t > -1e-4 && t < 1.0001;
                // One segment must be cut well inside while the other may be met at its end, so a
                // T contact counts but two segments meeting end to end do not.
                if ((nearI && insideJ) || (insideI && nearJ)) {
                    addSplit(splits[i], s);
                    addSplit(splits[j], t);
                }
            } else {
                // Parallel lines: on one line, 0 to 10 and 4 to 14 are cut at 0.4 and 0.6, and the
                // common stretch 4 to 10 then stays in the result twice.
                addEndOnLine(a, c, d, splits[j]);
                addEndOnLine(b, c, d, splits[j]);
                addEndOnLine(c, a, b, splits[i]);
                addEndOnLine(d, a, b, splits[i]);
            }
        }
    }

    bool anyList = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!splits[i]) {
            continue;
        }
        anyList = true;
        std::vector<double>& list = *splits[i];
        std::sort(list.begin(), list.end());
        // The leading 0 makes values at or below the start fail the distance test, and it is
        // removed afterwards. {0.5, 0.2, 0.2000001, 1.0} leaves {0.2, 0.5}.
        std::vector<double> kept{0.0};
        for (const double value : list) {
            if (value - kept.back() >= 1e-6) {
                kept.push_back(value);
            }
        }
        kept.erase(kept.begin());
        if (!kept.empty() && std::fabs(kept.back() - 1.0) < 1e-6) {
            kept.pop_back();
        }
        if (kept.empty()) {
            continue;
        }
        // Taken by value, because push_back below may reallocate points.
        const Qx2DVector a = points[starts[i]];
        const Qx2DVector b = points[ends[i]];
        const std::int32_t oldEnd = ends[i];
        const auto first = static_cast<std::int32_t>(points.size());
        for (const double value : kept) {
            points.push_back(a + value * (b - a));
        }
        // Slot i becomes the first piece and the rest are appended. Two cuts give start to first,
        // first to first + 1, and first + 1 to the old end, each with the id -2 in place of the
        // original.
        ends[i] = first;
        ids[i] = -2;
        const auto k = static_cast<std::int32_t>(kept.size());
        for (std::int32_t m = 1; m < k; ++m) {
            starts.push_back(first + m - 1);
            ends.push_back(first + m);
            ids.push_back(-2);
        }
        starts.push_back(first + k - 1);
        ends.push_back(oldEnd);
        ids.push_back(-2);
    }
    // Without a recorded split the input is returned as it came, close points included. A list
    // that was cleaned down to nothing still leads to the merge.
    if (!anyList) {
        return;
    }

    QxPointIndex2D<std::int32_t> index;
    std::vector<Qx2DVector> merged;
    std::vector<std::int32_t> map(points.size());
    std::vector<std::int32_t> near;
    // The first point seen in a neighbourhood stands for later ones. Original points precede the
    // cut points, so a cut falling near an existing vertex takes the vertex's position. The search
    // area is a square of half-width mergeRadius.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Qx2DVector& p = points[i];
        near.clear();
        if (index.collectInBox(near, p.x + mergeRadius, p.y + mergeRadius, p.x - mergeRadius,
                               p.y - mergeRadius)) {
            map[i] = near.front();
        } else {
            const auto payload = static_cast<std::int32_t>(merged.size());
            index.insert(p.x, p.y, payload);
            merged.push_back(p);
            map[i] = payload;
        }
    }
    std::vector<std::int32_t> newStarts, newEnds, newIds;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::int32_t s = map[starts[i]];
        const std::int32_t e = map[ends[i]];
        // A piece whose ends merged into one point has no length left and is dropped along with
        // its id.
        if (s != e) {
            newStarts.push_back(s);
            newEnds.push_back(e);
            newIds.push_back(ids[i]);
        }
    }
    points = std::move(merged);
    starts = std::move(newStarts);
    ends = std::move(newEnds);
    ids = std::move(newIds);
}
