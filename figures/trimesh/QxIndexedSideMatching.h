#pragma once
// The indexed triangle-mesh build in bulk: which edges the build makes and
// which sides share them, for triangles given as point numbers, exactly as
// walking every point's edges triangle by triangle would decide. The sides are
// grouped by the lower point of their edge, so each pair of points is settled
// by one thread, its sides taken in side order; numbering and the records'
// links then follow from parallel passes. The result does not depend on the
// number of threads. The mesh only makes the records
// (QxTriangleMeshT::build).

#include "geometry/QxParallelWork.h"
#include "geometry/QxUninitialisedVector.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Which earlier edge the indexed build gives a triangle's side from a to b:
// the earliest open edge that runs from b to a (anyOpposite), or, as
// addTriangle does, the earliest open edge between a and b, and only when it
// runs from b to a (firstOpen).
enum class QxIndexedEdgeSharing { anyOpposite, firstOpen };

// The lists are left uninitialised when sized: the matching writes each in
// full.
struct QxIndexedMatch {
    template <typename T> using List = QxHeapUninitialisedVector<T>;
    // Per triangle: its face number, or -1 when an index lies outside the
    // points or repeats (refused).
    List<std::int32_t> triangleFace;
    // Per side 3t + k (corner k to corner k + 1): the edge it lies on,
    // numbered in the order the build makes them; -1 for a refused triangle.
    List<std::int32_t> sideEdge;
    // Per side: 1 when it takes an earlier side's edge (its face becomes the
    // edge's faceB).
    List<std::uint8_t> sideShares;
    // Per edge: the side that made it (its face is the edge's faceA, its
    // corners the edge's ends).
    List<std::int32_t> edgeSide;
    // Per point: its vertex record, or -1 when no accepted triangle uses it.
    List<std::int32_t> pointVertex;
    // Per vertex record, in point order: its point, and the first face that
    // has it as a corner.
    List<std::int32_t> vertexPoint;
    List<std::int32_t> vertexFace;
    std::int32_t faceCount = 0;
    // No vertex lies on more than two open edges.
    bool simpleBoundary = true;
};

// Triangles below this count are matched on the calling thread: each pass
// does little per triangle, so a mid-size mesh pays more for a team than it
// gains.
inline constexpr std::size_t kIndexedMatchParallelMinimum = QxParallelWork::kRecordItems;

// Matches triangle t = (corner0[t], corner1[t], corner2[t]) over `pointCount`
// points. The three lists must be equally long. False (nothing matched) for
// more than INT32_MAX / 3 triangles, whose sides 32-bit numbers cannot count.
bool matchIndexedTriangles(std::size_t pointCount, std::span<const std::int32_t> corner0,
                           std::span<const std::int32_t> corner1,
                           std::span<const std::int32_t> corner2, QxIndexedEdgeSharing sharing,
                           QxIndexedMatch& out);
