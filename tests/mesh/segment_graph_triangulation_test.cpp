/*
 * Feeds small planar segment graphs to the triangulation and checks the triangles and side tags
 * that come back. The same graph object is input and output: the triangulation adds its diagonals
 * to it as segments tagged -1, so the checks read the graph after the call. A helper adds the
 * tagged input segments and runs the triangulation, and a second one compares the result with the
 * graph's final segments. The tests add exact counts worked out by hand for each figure. The last
 * test calls the edge helpers directly and checks where a new segment lands in a vertex's list.
 */
#include "mesh/QxSegmentGraphTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// One input segment in the plane z = 0. The tag returns as the side value of the triangles that
// border the segment, which lets a test count how often a piece was used.
struct Seg {
    double x0, y0, x1, y1;
    std::int32_t tag;
};

// Parallel arrays: a[t], b[t] and c[t] are the values of triangle t's sides from corner 0 to 1, 1
// to 2 and 2 to 0.
struct Result {
    std::vector<Qx3DTriangle> triangles;
    std::vector<std::int32_t> a, b, c;
};

// The graph lies in z = 0; the plane normal decides the turning direction.
Result triangulate(QxSegmentGraph& graph, const std::vector<Seg>& segments,
                   const Qx3DPoint& normal = {0, 0, 1}) {
    // Insertion order fixes the order of the graph's segments. Diagonals are added later, by the
    // triangulation call below.
    for (const Seg& s : segments)
        EXPECT_TRUE(graph.addSegment(Qx3DSegment({s.x0, s.y0, 0}, {s.x1, s.y1, 0}), &s.tag));
    Result r;
    triangulateSegmentGraph(normal, graph, r.triangles, r.a, r.b, r.c);
    // The tests index a, b and c with the triangle number, so the sizes must agree. EXPECT is used
    // because the ASSERT macros cannot return from a function that yields a value.
    EXPECT_EQ(r.a.size(), r.triangles.size());
    EXPECT_EQ(r.b.size(), r.triangles.size());
    EXPECT_EQ(r.c.size(), r.triangles.size());
    return r;
}

using Key = std::pair<std::pair<double, double>, std::pair<double, double>>;
// Gives both directions of a side the same key by putting the smaller (x, y) pair first:
// (1,0)-(0,0) and (0,0)-(1,0) both become {(0,0),(1,0)}. The z coordinate is dropped, so the key
// only works for figures in z = 0, and the comparison is exact, so triangle corners must repeat
// the graph's coordinates bit for bit.
Key undirected(const Qx3DPoint& p, const Qx3DPoint& q) {
    auto a = std::make_pair(p.x, p.y);
    auto b = std::make_pair(q.x, q.y);
    return a < b ? Key{a, b} : Key{b, a};
}

// Checks that hold for every result: each triangle turns counter-clockwise
// around the normal, none comes twice, every side carries the value of the
// graph segment it lies on, and the areas add up to the region's.
void segmentGraphTriangulationExpectSound(const QxSegmentGraph& graph, const Result& r, const Qx3DPoint& normal,
                 double area) {
    // Filled from the graph as it stands after triangulation, so the diagonals are found here too,
    // with the value -1.
    std::map<Key, std::int32_t> segmentTags;
    for (int i = 0; i < graph.getSegmentCount(); ++i) {
        const QxTaggedSegment s = graph.getSegment(i);
        segmentTags[undirected(s.segment.getStart(), s.segment.getEnd())] = s.userValue;
    }
    std::set<std::vector<std::pair<double, double>>> seen;
    double total = 0.0;
    for (std::size_t t = 0; t < r.triangles.size(); ++t) {
        const Qx3DTriangle& tri = r.triangles[t];
        // Only the sign counts, so the normal may have any length; a degenerate triangle gives 0
        // and fails.
        EXPECT_GT(Qx3DPoint::dot(tri.getNormal(), normal), 0.0) << "triangle " << t;
        total += tri.getArea();
        const std::array<Qx3DPoint, 3> v = {tri.getVertex0(), tri.getVertex1(), tri.getVertex2()};
        // Sorting the corners removes the starting corner and the turning direction from the key,
        // so the same triangle listed from another corner still counts as a repeat.
        std::vector<std::pair<double, double>> corners;
        for (const Qx3DPoint& p : v)
            corners.emplace_back(p.x, p.y);
        std::sort(corners.begin(), corners.end());
        EXPECT_TRUE(seen.insert(corners).second) << "triangle " << t << " emitted twice";
        const std::array<std::int32_t, 3> tags = {r.a[t], r.b[t], r.c[t]};
        for (int k = 0; k < 3; ++k) {
            // Side k runs from corner k to corner (k + 1) % 3, so side 2 goes from corner 2 back
            // to 0. That is the order in which a, b and c were put into tags.
            const auto found = segmentTags.find(undirected(v[k], v[(k + 1) % 3]));
            // This has to stop the helper, since the next check reads through the iterator. ASSERT
            // leaves only this function; the calling test goes on.
            ASSERT_NE(found, segmentTags.end()) << "side " << k << " of " << t << " is no segment";
            EXPECT_EQ(tags[k], found->second) << "side " << k << " of " << t;
        }
    }
    EXPECT_NEAR(total, area, 1e-9);
}

// Called with -1 this gives the number of diagonals the triangulation added, as no test here uses
// -1 for an input segment.
int countTag(const QxSegmentGraph& graph, std::int32_t tag) {
    int n = 0;
    for (int i = 0; i < graph.getSegmentCount(); ++i)
        n += graph.getSegment(i).userValue == tag ? 1 : 0;
    return n;
}

TEST(SegmentGraphTriangulation, ASingleTriangleComesBackOrientedWithItsTags) {
    const std::vector<Seg> triangle = {{0, 0, 1, 0, 10}, {1, 0, 0, 1, 11}, {0, 1, 0, 0, 12}};
    // The same outline is run with a unit normal, a longer one and a reversed one. The length must
    // make no difference, while (0, 0, -1) demands corners that run clockwise as seen from +z.
    for (const Qx3DPoint& normal : {Qx3DPoint(0, 0, 1), Qx3DPoint(0, 0, 5), Qx3DPoint(0, 0, -1)}) {
        SCOPED_TRACE(normal.z);
        // A new graph for each normal, because a run can add segments to the graph it is given.
        QxSegmentGraph graph;
        const Result r = triangulate(graph, triangle, normal);
        ASSERT_EQ(r.triangles.size(), 1u);
        segmentGraphTriangulationExpectSound(graph, r, normal, 0.5);
        // Which corner comes first is left open, so the three values are compared as a sorted set.
        std::vector<std::int32_t> tags = {r.a[0], r.b[0], r.c[0]};
        std::sort(tags.begin(), tags.end());
        EXPECT_EQ(tags, (std::vector<std::int32_t>{10, 11, 12}));
        EXPECT_EQ(countTag(graph, -1), 0);
        EXPECT_EQ(graph.getSegmentCount(), 3);
    }
}

TEST(SegmentGraphTriangulation, AChordAcrossATriangleGivesThreeTrianglesAndOneDiagonal) {
    // Triangle (0,0) (2,0) (0,2) cut from (1,0) to (1,1): a triangle and a quadrilateral.
    const std::vector<Seg> pieces = {{0, 0, 1, 0, 0}, {1, 0, 2, 0, 0}, {2, 0, 1, 1, 1},
                                     {1, 1, 0, 2, 1}, {0, 2, 0, 0, 2}, {1, 0, 1, 1, 7}};
    QxSegmentGraph graph;
    const Result r = triangulate(graph, pieces);
    // The triangle (1,0) (2,0) (1,1) stays whole, and the quadrilateral (0,0) (1,0) (1,1) (0,2) is
    // cut into two by one diagonal: 1 + 2 = 3.
    EXPECT_EQ(r.triangles.size(), 3u);
    EXPECT_EQ(countTag(graph, -1), 1);
    segmentGraphTriangulationExpectSound(graph, r, {0, 0, 1}, 2.0);
    // The chord bounds a triangle on each side; the diagonal lies on two.
    int chordSides = 0;
    int diagonalSides = 0;
    for (std::size_t t = 0; t < r.triangles.size(); ++t)
        for (std::int32_t tag : {r.a[t], r.b[t], r.c[t]}) {
            chordSides += tag == 7 ? 1 : 0;
            diagonalSides += tag == -1 ? 1 : 0;
        }
    // The sides balance: 3 triangles have 9 sides, made up of 5 outline pieces once each, the
    // chord twice and the diagonal twice.
    EXPECT_EQ(chordSides, 2);
    EXPECT_EQ(diagonalSides, 2);
}

TEST(SegmentGraphTriangulation, ADanglingChordIsConnectedAndNeverCrossed) {
    // Triangle (0,0) (4,0) (0,4) with a chord from (1,0) ending inside at (1,1).
    const std::vector<Seg> pieces = {
        {0, 0, 1, 0, 0}, {1, 0, 4, 0, 0}, {4, 0, 0, 4, 1}, {0, 4, 0, 0, 2}, {1, 0, 1, 1, 7}};
    QxSegmentGraph graph;
    const Result r = triangulate(graph, pieces);
    segmentGraphTriangulationExpectSound(graph, r, {0, 0, 1}, 8.0);
    int chordSides = 0;
    // The tip (1,1) has a single input segment, so it can become a triangle corner only through
    // added diagonals.
    bool tipUsed = false;
    for (std::size_t t = 0; t < r.triangles.size(); ++t) {
        for (std::int32_t tag : {r.a[t], r.b[t], r.c[t]})
            chordSides += tag == 7 ? 1 : 0;
        for (const Qx3DPoint& p : {r.triangles[t].getVertex0(), r.triangles[t].getVertex1(),
                                   r.triangles[t].getVertex2()})
            tipUsed |= p == Qx3DPoint(1, 1, 0);
    }
    // Both sides of the chord bound a triangle: no triangle runs across it.
    EXPECT_EQ(chordSides, 2);
    EXPECT_TRUE(tipUsed);
    EXPECT_GT(countTag(graph, -1), 0);
}

TEST(SegmentGraphTriangulation, CrossingChordsSplitIntoEveryPiece) {
    // Triangle (0,0) (4,0) (0,4) cut by x = 1 and y = 1, crossing at (1,1):
    // a square, two quadrilaterals and a triangle, seven triangles in all.
    const std::vector<Seg> pieces = {{0, 0, 1, 0, 0}, {1, 0, 4, 0, 0}, {4, 0, 3, 1, 1},
                                     {3, 1, 1, 3, 1}, {1, 3, 0, 4, 1}, {0, 4, 0, 1, 2},
                                     {0, 1, 0, 0, 2}, {1, 0, 1, 1, 5}, {1, 1, 1, 3, 5},
                                     {0, 1, 1, 1, 6}, {1, 1, 3, 1, 6}};
    QxSegmentGraph graph;
    const Result r = triangulate(graph, pieces);
    // The square and the two quadrilaterals need one diagonal each and give 6 triangles; (1,1)
    // (3,1) (1,3) is the seventh. That also explains the 3 diagonals below.
    EXPECT_EQ(r.triangles.size(), 7u);
    EXPECT_EQ(countTag(graph, -1), 3);
    segmentGraphTriangulationExpectSound(graph, r, {0, 0, 1}, 8.0);
    // Every chord piece bounds triangles on both sides.
    std::map<std::int32_t, int> sides;
    for (std::size_t t = 0; t < r.triangles.size(); ++t)
        for (std::int32_t tag : {r.a[t], r.b[t], r.c[t]})
            ++sides[tag];
    // Each chord is stored as two pieces that meet at (1,1), and each piece has a triangle on both
    // sides: 2 * 2 = 4. With the 7 outline sides and 2 * 3 diagonal sides this makes 4 + 4 + 7 + 6
    // = 21, three for each of 7 triangles.
    EXPECT_EQ(sides[5], 4);
    EXPECT_EQ(sides[6], 4);
    EXPECT_EQ(sides[0] + sides[1] + sides[2], 7); // outline pieces, once each
}

TEST(SegmentGraphTriangulation, ATriangleInAnotherPlaneAndLooseSegmentsGiveNothingExtra) {
    // A triangle in the plane x = 0 with normal +x.
    QxSegmentGraph graph;
    const std::int32_t tags[3] = {1, 2, 3};
    graph.addSegment(Qx3DSegment({0, 0, 0}, {0, 2, 0}), &tags[0]);
    graph.addSegment(Qx3DSegment({0, 2, 0}, {0, 0, 2}), &tags[1]);
    graph.addSegment(Qx3DSegment({0, 0, 2}, {0, 0, 0}), &tags[2]);
    Result r;
    // The general soundness check is not used here: it ignores z, so (0,0,0) and (0,0,2) would
    // fall on the same key.
    triangulateSegmentGraph({1, 0, 0}, graph, r.triangles, r.a, r.b, r.c);
    ASSERT_EQ(r.triangles.size(), 1u);
    EXPECT_GT(r.triangles[0].getNormal().x, 0.0);

    // A lone segment and an empty graph produce nothing.
    QxSegmentGraph lone;
    const std::int32_t tag = 4;
    lone.addSegment(Qx3DSegment({0, 0, 0}, {1, 0, 0}), &tag);
    Result none;
    triangulateSegmentGraph({0, 0, 1}, lone, none.triangles, none.a, none.b, none.c);
    EXPECT_TRUE(none.triangles.empty());
    QxSegmentGraph empty;
    triangulateSegmentGraph({0, 0, 1}, empty, none.triangles, none.a, none.b, none.c);
    EXPECT_TRUE(none.triangles.empty());
}

TEST(SegmentGraphTriangulation, GraphEdgeHelpersFindAndPlaceSegments) {
    QxSegmentGraph graph;
    const std::int32_t tag = 9;
    graph.addSegment(Qx3DSegment({0, 0, 0}, {1, 0, 0}), &tag);
    graph.addSegment(Qx3DSegment({0, 0, 0}, {0, 1, 0}), &tag);
    graph.addSegment(Qx3DSegment({0, 0, 0}, {-1, 0, 0}), &tag);
    graph.addSegment(Qx3DSegment({1, 1, 0}, {2, 2, 0}), &tag);
    // Looks a vertex up by exact coordinates and returns a plain pointer to a record the graph
    // owns, or null when there is none.
    auto vertexAt = [&graph](double x, double y) -> QxGraphVertex* {
        for (const auto& v : graph.getVertexRecords())
            if (*v == Qx3DPoint(x, y, 0))
                return v.get();
        return nullptr;
    };
    QxGraphVertex* o = vertexAt(0, 0);
    QxGraphVertex* e = vertexAt(1, 0);
    QxGraphVertex* far = vertexAt(1, 1);
    ASSERT_TRUE(o && e && far);
    // The edge was added first, so it heads the list of o. Asking from e towards o shows that the
    // order of the arguments does not matter.
    EXPECT_EQ(findGraphEdge(e, o), o->segments[0]);
    EXPECT_TRUE(graphVerticesAdjacent(o, e));
    EXPECT_FALSE(graphVerticesAdjacent(o, far));

    // (0,0)-(1,1) lies at 45 degrees: between +x and +y around +z.
    QxGraphSegment* diagonal = insertGraphEdgeSorted(graph, o, far, {0, 0, 2});
    ASSERT_NE(diagonal, nullptr);
    EXPECT_EQ(diagonal->userValue, -1);
    EXPECT_EQ(diagonal->startVertex, o);
    EXPECT_EQ(diagonal->endVertex, far);
    ASSERT_EQ(o->segments.size(), 4u);
    EXPECT_EQ(o->segments[1], diagonal);
    EXPECT_EQ(findGraphEdge(far, o), diagonal);

    // Unlike the sorted insertion, this puts the new segment at the end of the vertex's list,
    // whatever its angle.
    QxGraphSegment* appended = addGraphDiagonal(graph, e, vertexAt(0, 1));
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(e->segments.back(), appended);
    // Four segments added by hand, one inserted in order and one appended.
    EXPECT_EQ(graph.getSegmentCount(), 6);
}

} // namespace
