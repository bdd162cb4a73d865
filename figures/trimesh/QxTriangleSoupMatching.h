#pragma once
// Welding loose triangles in bulk: which sides `addTriangle` would join and
// which vertex records the corners would end up with, had the triangles been
// added one by one to an empty, unlocked mesh. The mesh then only makes the
// records (QxTriangleMeshT::addTriangleSoup).
//
// Most sides meet at most one other side near their edge key: those pairs are
// found in parallel, the keys hashed into partitions whose runs of one hash
// one thread each groups through a table. Sides where the first-hit order of
// the open-edge index could matter (three or more keys in a cell, both sides
// from one triangle, a tolerance cube reaching over a cell border) are looked
// up in order in a point grid of their own, exactly as the open-edge index
// would answer them. When every shared corner lies bit for bit at the corner
// it links to, only the triangles with such a side go in order and the rest
// are decided on all threads; otherwise one pass in order decides which
// sides share an edge and whose position each corner's record takes. The
// numbering follows on all threads. One thread instead finds each side's
// cell once and writes its record straight into its partition's share of a
// list sized for an even spread (a partition that outgrows its share sends
// the soup through the counting pass), then decides and numbers the sides in
// one sweep. The result does not depend on the number of threads.

#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxUninitialisedVector.h"

#include <cstdint>
#include <span>
#include <vector>

// The box of every key an open-edge index has taken in: it decides the axis
// along which the index orders keys within a tolerance.
struct QxEdgeKeyBox {
    double max[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double min[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
};

// The per-triangle, per-side and per-corner lists take large blocks
// (geometry/QxUninitialisedVector.h): a soup of a million triangles would
// otherwise fault in their pages one by one. They are filled on all threads,
// not zeroed first.
struct QxTriangleSoupMatch {
    using List = QxUninitialisedVector<std::int32_t>;
    // Per triangle: its face number, or -1 when two corners lie within the
    // tolerance (refused).
    List triangleFace;
    // Per side 3t + i (corner i to corner i + 1) of an accepted triangle: the
    // edge it lies on, numbered in the order addTriangle would make them;
    // -1 for a refused triangle.
    List sideEdge;
    // Per side: the earlier side whose edge it shares (its face becomes that
    // edge's faceB); -1 when it makes its own edge or is refused.
    List sharedSide;
    // Per edge: the side that made it (its face is the edge's faceA).
    List edgeSide;
    // Per corner 3t + k of an accepted triangle: its vertex record, numbered
    // in the order addTriangle would make them; -1 when refused.
    List cornerVertex;
    // Per vertex record: the corner that made it (the record's position and
    // incident face).
    List vertexCorner;
    std::int32_t faceCount = 0;
    // `start` widened by the key of every edge made.
    QxEdgeKeyBox keyBox;
    // Sides that were looked up in order (for tests and measurements).
    std::int64_t orderedSides = 0;
    // True when the pass knows which corner fans may name several records
    // (`mixedFanRecords`); every other fan names one, so that buildTopology
    // merges nothing there.
    bool fansKnown = false;
    // The records a later shared side of a triangle gave a corner in place
    // of another one (both of them), ascending, each once: every fan that
    // names several records names only such records.
    std::vector<std::int32_t> mixedFanRecords;
};

// The corners of a soup in the forms readers hold them: corner 3t + k is
// corner k of triangle t. Whole triangles; single-precision triangles (a
// binary STL file's records), read as the doubles they convert to exactly;
// or three point numbers per triangle (each inside the points), which spare
// an indexed file a copy of every corner.
struct QxTriangleListCorners {
    std::span<const Qx3DTriangle> triangles;
    std::size_t triangleCount() const { return triangles.size(); }
    const Qx3DPoint& corner(std::size_t c) const {
        const Qx3DTriangle& t = triangles[c / 3];
        return c % 3 == 0 ? t.getVertex0() : (c % 3 == 1 ? t.getVertex1() : t.getVertex2());
    }
};

struct QxFloatTriangle {
    float corner[3][3];
};

struct QxFloatTriangleCorners {
    std::span<const QxFloatTriangle> triangles;
    std::size_t triangleCount() const { return triangles.size(); }
    Qx3DPoint corner(std::size_t c) const {
        const float* p = triangles[c / 3].corner[c % 3];
        return Qx3DPoint(p[0], p[1], p[2]);
    }
};

struct QxIndexedCorners {
    std::span<const Qx3DPoint> points;
    std::span<const std::int32_t> corners;
    std::size_t triangleCount() const { return corners.size() / 3; }
    const Qx3DPoint& corner(std::size_t c) const {
        return points[static_cast<std::size_t>(corners[c])];
    }
};

// Soups below this size are matched in order on the calling thread.
inline constexpr std::size_t kTriangleSoupParallelMinimum = 4096;

// Matches the triangles as addTriangle(triangles[t], tolerance) for t = 0, 1,
// ... would on an empty mesh whose open-edge index has taken in `start`.
// More than INT32_MAX / 3 triangles are not supported (the caller adds them
// one by one).
void matchTriangleSoup(std::span<const Qx3DTriangle> triangles, double tolerance,
                       const QxEdgeKeyBox& start, QxTriangleSoupMatch& out);
void matchTriangleSoup(const QxTriangleListCorners& corners, double tolerance,
                       const QxEdgeKeyBox& start, QxTriangleSoupMatch& out);
void matchTriangleSoup(const QxFloatTriangleCorners& corners, double tolerance,
                       const QxEdgeKeyBox& start, QxTriangleSoupMatch& out);
void matchTriangleSoup(const QxIndexedCorners& corners, double tolerance,
                       const QxEdgeKeyBox& start, QxTriangleSoupMatch& out);
