/*
 * Makes one greedy pass over the points, so the result depends on their order. A box tree holds
 * the points that have stayed so far; each new point asks it for candidates, and either takes one
 * as its target or joins the tree itself.
 */
#include "commands/document/QxVertexSnapping.h"

#include "geometry/QxBoxTree.h"
#include "geometry/QxMaxMinBox.h"

#include <algorithm>
#include <limits>

// A target is itself a staying point, so moves never chain. With distance 1 and points at x = 0,
// 0.8 and 1.6 the result is {-1, 0, -1}: the third is near only the second, which has moved away.
std::vector<int> snapNearbyPoints(const std::vector<Qx3DPoint>& points, float distance) {
    std::vector<int> target(points.size(), -1);
    if (points.empty() || distance < 0.0f)
        return target;
    double box[6];
    resetBox(box);
    for (const Qx3DPoint& p : points)
        growBox(box, p);
    // Each inserted box reaches `distance` beyond its point, so the tree's bounds are widened by
    // that much, plus a little for rounding to float. The maxima come first, then the minima.
    const double grow = static_cast<double>(distance) + 1e-06;
    QxBoxTree<int> index(static_cast<float>(box[0] + grow), static_cast<float>(box[1] + grow),
                         static_cast<float>(box[2] + grow), static_cast<float>(box[3] - grow),
                         static_cast<float>(box[4] - grow), static_cast<float>(box[5] - grow));
    const float squared = distance * distance;
    std::vector<int> stays;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Qx3DPoint& p = points[i];
        index.queryPoint(stays, static_cast<float>(p.x), static_cast<float>(p.y),
                         static_cast<float>(p.z));
        // A box hit is only a candidate, since a cube's corner lies about 1.73 × distance from its
        // middle. The first candidate that passes the exact test wins, not the nearest.
        for (int j : stays) {
            const Qx3DPoint d = points[static_cast<std::size_t>(j)] - p;
            if (d.x * d.x + d.y * d.y + d.z * d.z <= static_cast<double>(squared)) {
                target[i] = j;
                break;
            }
        }
        if (target[i] >= 0)
            continue;
        // Inserting after the query keeps a point from finding itself.
        index.insert(QxFloatBox{static_cast<float>(p.x + distance), static_cast<float>(p.y + distance),
                                static_cast<float>(p.z + distance), static_cast<float>(p.x - distance),
                                static_cast<float>(p.y - distance), static_cast<float>(p.z - distance)},
                     static_cast<int>(i));
    }
    return target;
}
