/*
 * Turns a face outline that repeats vertices into triangles. Corners naming the same vertex become
 * one point, sides walked an even number of times drop out, and the sides left are flattened into
 * a coordinate plane and triangulated there. The 2D triangles are mapped back to corner numbers
 * through the table made when the points were merged. Results gather in a local list, so the
 * caller's list is touched only after the last check has passed, and neither a refusal nor a
 * throwing poll leaves part of a face behind.
 */
#include "exchange/common/QxBridgedFace.h"

#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxPolygonTriangulation.h"
#include "geometry/QxVectors.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// The face's normal by Newell's sums (its length is twice the area the
// outline encloses, counted with the turns).
Qx3DPoint bridgedFaceNormal(const std::vector<Qx3DPoint>& positions) {
    // The unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives (0, 0, 2). A bridge walked there
    // and back adds terms that cancel, so it does not disturb the direction.
    Qx3DPoint n(0.0, 0.0, 0.0);
    const std::size_t count = positions.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Qx3DPoint& a = positions[k];
        const Qx3DPoint& b = positions[(k + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Calls `poll` on every bridgedFacePollCorners-th step k of a pass.
void pollBridgedFace(const std::function<void()>& poll, std::size_t k) {
    // Step 0 polls too, so a call with k = 0 polls unconditionally.
    if (poll && k % bridgedFacePollCorners == 0)
        poll();
}

double bridgedTriangleArea(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double x = uy * vz - uz * vy, y = uz * vx - ux * vz, z = ux * vy - uy * vx;
    return 0.5 * std::sqrt(x * x + y * y + z * z);
}

} // namespace

bool triangulateBridgedFace(const std::vector<std::int32_t>& vertices,
                            const std::vector<Qx3DPoint>& positions,
                            std::vector<std::array<std::int32_t, 3>>& triangles,
                            const std::function<void()>& poll) {
    const std::size_t count = vertices.size();
    if (count < 3 || positions.size() != count) {
        return false;
    }
    // One point per vertex, at its first corner.
    std::map<std::int32_t, std::int32_t> pointOf;
    std::vector<std::int32_t> cornerOf;
    for (std::size_t k = 0; k < count; ++k) {
        pollBridgedFace(poll, k);
        // emplace keeps an existing entry, so a repeated vertex stays with its first number:
        // vertices 7, 8, 9, 7 give points 0, 1, 2 and cornerOf {0, 1, 2}.
        if (pointOf.emplace(vertices[k], static_cast<std::int32_t>(cornerOf.size())).second) {
            cornerOf.push_back(static_cast<std::int32_t>(k));
        }
    }
    // Sides by their pair of points; a pair walked an even number of times
    // (a bridge there and back) bounds nothing.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::size_t>> walks;
    for (std::size_t k = 0; k < count; ++k) {
        pollBridgedFace(poll, k);
        const std::int32_t a = pointOf[vertices[k]];
        const std::int32_t b = pointOf[vertices[(k + 1) % count]];
        // Neighbouring corners of the same vertex form a side without length, which bounds
        // nothing.
        if (a != b) {
            // The smaller point comes first in the key, so both directions of a side meet in one
            // entry.
            walks[std::minmax(a, b)].push_back(k);
        }
    }
    std::vector<std::int32_t> starts, ends;
    std::size_t side = 0;
    for (const auto& [pair, sides] : walks) {
        pollBridgedFace(poll, side++);
        // An odd side is kept once however often it was walked, in the direction of its first
        // walk.
        if (sides.size() % 2 != 0) {
            const std::size_t k = sides.front();
            starts.push_back(pointOf[vertices[k]]);
            ends.push_back(pointOf[vertices[(k + 1) % count]]);
        }
    }
    if (starts.size() < 3) {
        return false;
    }

    // Into the plane across the normal's largest component, turned so that
    // the outline runs counter-clockwise there.
    const Qx3DPoint n = bridgedFaceNormal(positions);
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // Written as a negation so that a maximum that is NaN is refused as well as zero.
    if (!(std::max({ax, ay, az}) > 0.0)) {
        return false;
    }
    // Dropping the largest component keeps the flattened outline from collapsing to a line; on a
    // tie z goes before y, and y before x.
    const int drop = az >= ax && az >= ay ? 2 : (ay >= ax ? 1 : 0);
    const double sign = (drop == 0 ? n.x : drop == 1 ? n.y : n.z) > 0.0 ? 1.0 : -1.0;
    std::vector<Qx2DVector> points;
    points.reserve(cornerOf.size());
    for (const std::int32_t k : cornerOf) {
        pollBridgedFace(poll, points.size());
        const Qx3DPoint& p = positions[static_cast<std::size_t>(k)];
        const double c[3] = {p.x, p.y, p.z};
        // The two kept axes follow in cyclic order, and the sign mirrors the second one when the
        // normal points down the dropped axis. With the normal (0, 0, -2), drop is 2 and (x, y, z)
        // becomes (x, -y). Triangles that turn counter-clockwise here therefore turn with the
        // outline in space.
        points.emplace_back(c[(drop + 1) % 3], sign * c[(drop + 2) % 3]);
    }

    std::vector<std::int32_t> c0, c1, c2;
    pollBridgedFace(poll, 0);
    // The second triangulator runs only when this one refuses; the lists are emptied first, since
    // a failed attempt may have left entries in them.
    if (!triangulatePolygonInterior(points, starts, ends, c0, c1, c2)) {
        pollBridgedFace(poll, 0);
        c0.clear();
        c1.clear();
        c2.clear();
        // Each side carries its own index as its id, so that the marks on the resulting edges show
        // below which sides survived.
        std::vector<std::int32_t> ids(starts.size());
        for (std::size_t k = 0; k < ids.size(); ++k) {
            ids[k] = static_cast<std::int32_t>(k);
        }
        QxMeshTopology2D topology;
        if (!triangulatePolygons(points, topology, starts, ends, ids, true, false)) {
            return false;
        }
        // Only a result that keeps every side and names only the points.
        std::vector<bool> present(ids.size(), false);
        for (const QxMeshEdge* e = topology.firstEdge; e != nullptr; e = e->listNext) {
            if (e->mark >= 0 && static_cast<std::size_t>(e->mark) < present.size()) {
                present[static_cast<std::size_t>(e->mark)] = true;
            }
        }
        if (std::find(present.begin(), present.end(), false) != present.end()) {
            return false;
        }
        collectTriangles(topology, c0, c1, c2);
    }
    pollBridgedFace(poll, 0);
    const auto pointCount = static_cast<std::int32_t>(points.size());
    std::vector<std::array<std::int32_t, 3>> found;
    double area = 0.0;
    for (std::size_t t = 0; t < c0.size(); ++t) {
        pollBridgedFace(poll, t);
        const std::int32_t corner[3] = {c0[t], c1[t], c2[t]};
        // A point number outside the list has no entry in cornerOf, so the whole face is refused
        // rather than just this triangle.
        if (std::any_of(corner, corner + 3, [&](std::int32_t i) { return i < 0 || i >= pointCount; })) {
            return false;
        }
        // A triangle naming a point twice has no area; it is dropped without failing the face.
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0]) {
            continue;
        }
        const std::array<std::int32_t, 3> triple = {cornerOf[static_cast<std::size_t>(corner[0])],
                                                    cornerOf[static_cast<std::size_t>(corner[1])],
                                                    cornerOf[static_cast<std::size_t>(corner[2])]};
        area += bridgedTriangleArea(positions[static_cast<std::size_t>(triple[0])],
                                    positions[static_cast<std::size_t>(triple[1])],
                                    positions[static_cast<std::size_t>(triple[2])]);
        found.push_back(triple);
    }
    // The area is summed from the positions in space, so triangles that are all slivers of zero
    // area count as a failure.
    if (found.empty() || !(area > 0.0)) {
        return false;
    }
    triangles.insert(triangles.end(), found.begin(), found.end());
    return true;
}
