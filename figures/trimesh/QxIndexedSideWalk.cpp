#include "figures/trimesh/QxIndexedSideWalk.h"

#include <algorithm>
#include <limits>

namespace {

using Index = std::int32_t;
constexpr Index absent = -1; // no edge, face or vertex here

// An edge as the walk finds it again: its higher point, the next edge made at
// the same lower point, and how its sides settled it.
struct WalkEdge {
    Index higher;
    Index next;
    std::uint8_t forward; // it runs from the lower point to the higher
    std::uint8_t closed;  // a second side has taken it
};

// Edge steps allowed per side before the walk gives way to the grouped
// passes: a closed surface has about three edges per lower point.
constexpr std::size_t stepsPerSide = 8;

template <typename T> void sizeWalkList(QxHeapUninitialisedVector<T>& list, std::size_t n) {
    list.clear();
    list.resize(n);
}

} // namespace

bool walkIndexedSides(std::size_t pointCount, std::span<const std::int32_t> corner0,
                      std::span<const std::int32_t> corner1, std::span<const std::int32_t> corner2,
                      QxIndexedEdgeSharing sharing, QxIndexedMatch& out) {
    const std::size_t count = corner0.size();
    const std::size_t sideCount = 3 * count;
    sizeWalkList(out.triangleFace, count);
    sizeWalkList(out.sideEdge, sideCount);
    sizeWalkList(out.sideShares, sideCount);
    // At most one edge per side; the list is cut to the edges made.
    sizeWalkList(out.edgeSide, sideCount);
    QxHeapUninitialisedVector<WalkEdge> edges(sideCount);
    // Per point: the first and last edge made at it as the lower point (the
    // first later counts its open edges), and the first face at it.
    QxHeapUninitialisedVector<Index> pointLists(3 * pointCount);
    Index* const head = pointLists.data();
    Index* const tail = head + pointCount;
    Index* const firstFace = tail + pointCount;
    std::fill(head, head + pointCount, absent);
    std::fill(firstFace, firstFace + pointCount, absent);

    Index* const faceOf = out.triangleFace.data();
    Index* const edgeOf = out.sideEdge.data();
    std::uint8_t* const shares = out.sideShares.data();
    Index* const makerOf = out.edgeSide.data();
    WalkEdge* const edge = edges.data();
    const bool firstOpen = sharing == QxIndexedEdgeSharing::firstOpen;
    const auto inRange = [&](Index c) { return c >= 0 && static_cast<std::size_t>(c) < pointCount; };
    const std::size_t budget = stepsPerSide * sideCount + 64;
    std::size_t steps = 0;
    Index faceCount = 0;
    Index edgeCount = 0;
    Index closedCount = 0;
    for (std::size_t t = 0; t < count; ++t) {
        const Index a = corner0[t];
        const Index b = corner1[t];
        const Index c = corner2[t];
        if (!(inRange(a) && inRange(b) && inRange(c) && a != b && b != c && c != a)) {
            faceOf[t] = absent;
            for (std::size_t side = 3 * t; side < 3 * t + 3; ++side) {
                edgeOf[side] = absent;
                shares[side] = 0;
            }
            continue;
        }
        const Index face = faceCount++;
        faceOf[t] = face;
        const Index around[4] = {a, b, c, a};
        for (std::size_t k = 0; k < 3; ++k) {
            const Index from = around[k];
            const Index to = around[k + 1];
            const auto lower = static_cast<std::size_t>(std::min(from, to));
            const Index higher = std::max(from, to);
            const std::uint8_t forward = from < to ? 1 : 0;
            if (firstFace[static_cast<std::size_t>(from)] == absent)
                firstFace[static_cast<std::size_t>(from)] = face;
            // The earliest open edge between the two that runs the other way
            // (with firstOpen, only when the earliest open edge does).
            Index taken = absent;
            for (Index e = head[lower]; e != absent; e = edge[e].next) {
                ++steps;
                const WalkEdge& at = edge[e];
                if (at.higher != higher || at.closed != 0)
                    continue;
                if (at.forward != forward) {
                    taken = e;
                    break;
                }
                if (firstOpen)
                    break;
            }
            // Checked once per side: one point's edges at most go past it.
            if (steps > budget)
                return false;
            const std::size_t side = 3 * t + k;
            if (taken != absent) {
                edge[taken].closed = 1;
                ++closedCount;
                edgeOf[side] = taken;
                shares[side] = 1;
                continue;
            }
            const Index made = edgeCount++;
            edge[made] = {higher, absent, forward, 0};
            if (head[lower] == absent)
                head[lower] = made;
            else
                edge[tail[lower]].next = made;
            tail[lower] = made;
            makerOf[made] = static_cast<Index>(side);
            edgeOf[side] = made;
            shares[side] = 0;
        }
    }
    out.faceCount = faceCount;
    out.edgeSide.resize(static_cast<std::size_t>(edgeCount));

    // Open edges per point, in the first list; a closed surface has none.
    bool crowded = false;
    if (closedCount != edgeCount) {
        Index* const openAt = head;
        std::fill(openAt, openAt + pointCount, Index{0});
        for (Index e = 0; e < edgeCount; ++e) {
            if (edge[e].closed != 0)
                continue;
            const auto side = static_cast<std::size_t>(makerOf[e]);
            const std::size_t t = side / 3;
            const Index around[4] = {corner0[t], corner1[t], corner2[t], corner0[t]};
            ++openAt[static_cast<std::size_t>(around[side % 3])];
            ++openAt[static_cast<std::size_t>(around[side % 3 + 1])];
        }
        for (std::size_t p = 0; p < pointCount; ++p)
            crowded = crowded || openAt[p] > 2;
    }
    // Vertices: the points of accepted triangles, in point order; the
    // vertex lists are cut to the vertices found.
    sizeWalkList(out.pointVertex, pointCount);
    sizeWalkList(out.vertexPoint, pointCount);
    sizeWalkList(out.vertexFace, pointCount);
    Index* const vertexOf = out.pointVertex.data();
    Index* const pointOf = out.vertexPoint.data();
    Index* const faceAt = out.vertexFace.data();
    Index vertexCount = 0;
    for (std::size_t p = 0; p < pointCount; ++p) {
        if (firstFace[p] == absent) {
            vertexOf[p] = absent;
            continue;
        }
        vertexOf[p] = vertexCount;
        pointOf[vertexCount] = static_cast<Index>(p);
        faceAt[vertexCount] = firstFace[p];
        ++vertexCount;
    }
    out.vertexPoint.resize(static_cast<std::size_t>(vertexCount));
    out.vertexFace.resize(static_cast<std::size_t>(vertexCount));
    out.simpleBoundary = !crowded;
    return true;
}
