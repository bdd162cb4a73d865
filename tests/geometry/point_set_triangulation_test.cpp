/*
 * Tests the triangulation of planar point sets and the insertion of points into an existing
 * triangle mesh. A test either passes raw points to triangulatePointSet, or builds a mesh by hand
 * and calls insertPointsIntoTriangulation, and then checks the resulting faces, directed edges and
 * vertices for consistent links, counts, orientation, area and the Delaunay property. The random
 * draws come from a generator that keeps its state between calls, so a test that wants repeatable
 * draws seeds it before the call.
 */
#include "geometry/QxPointSetTriangulation.h"

#include "planar_mesh_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace planar_mesh;

// Sorted, so that a comparison does not depend on the order in which the mesh stores its vertices.
std::vector<std::int32_t> vertexIndices(const QxMeshTopology2D& t) {
    std::vector<std::int32_t> out;
    for (const QxMeshVertex* v : vertices(t)) {
        out.push_back(planarVertex(v)->index);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// An edge is directed and belongs to one face; its twin runs the other way in the neighbouring
// face. An edge without a twin lies on the boundary, so this counts boundary edges.
int twinlessEdges(const QxMeshTopology2D& t) {
    int count = 0;
    for (const QxMeshEdge* e : edges(t)) {
        count += e->twin == nullptr ? 1 : 0;
    }
    return count;
}

// Area of the convex hull (monotone chain).
double pointSetTriangulationHullArea(std::vector<Qx2DVector> p) {
    // The chain needs the points ordered by x and then by y; p is a copy, so the caller's order is
    // kept. It must hold at least one point, because p.size() - 1 below is unsigned.
    std::sort(p.begin(), p.end(), [](const Qx2DVector& a, const Qx2DVector& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto turn = [](const Qx2DVector& o, const Qx2DVector& a, const Qx2DVector& b) {
        // Twice the signed area of o, a, b, positive for a left turn: (0, 0), (1, 0), (1, 1) gives
        // 1 * 1 - 0 * 1 = 1.
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Room for both passes: the lower one pushes each point once, the upper one each point but the
    // last.
    std::vector<Qx2DVector> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Drops the last hull point while it makes a right turn or lies on a straight line, so
        // collinear points do not stay as corners.
        while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) {
            --k;
        }
        h[k++] = p[i];
    }
    // Walks back along the upper side. lower is one more than the size of the finished lower side,
    // so the popping cannot eat into that side.
    for (std::size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0) {
            --k;
        }
        h[k++] = p[i - 1];
    }
    double area = 0.0;
    // The walk back ends at p[0], so h[k - 1] equals h[0] and the sum includes the closing side.
    // For the unit square the terms are 0, 1, 1 and 0, and half their sum is 1.
    for (std::size_t i = 0; i + 1 < k; ++i) {
        area += h[i].x * h[i + 1].y - h[i + 1].x * h[i].y;
    }
    return 0.5 * area;
}

// Every face a counter-clockwise triangle of non-zero area.
::testing::AssertionResult allFacesAreCounterClockwiseTriangles(const QxMeshTopology2D& t) {
    for (const QxMeshFace* f : faces(t)) {
        // The negated comparison also rejects a NaN area, which a test for area <= 0 would let
        // pass.
        if (!isTriangleFace(f) || !(faceArea(f) > 0.0)) {
            return ::testing::AssertionFailure() << "face of area " << faceArea(f);
        }
    }
    return ::testing::AssertionSuccess();
}

// Builds a mesh from corner lists directly (no triangulation involved).
void makeMesh(QxMeshTopology2D& t, const std::vector<Qx2DVector>& points,
              const std::vector<std::vector<std::int32_t>>& corners) {
    // Corner lists name vertices by their position in points, so vs has to be filled in that same
    // order.
    std::vector<QxMeshVertex*> vs;
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* v = planarVertex(t.newVertex());
        v->position = points[i];
        v->index = static_cast<std::int32_t>(i);
        vs.push_back(v);
    }
    // counts and fs run parallel to corners. A list may have more than three corners, which the
    // refusal of a non-triangular face relies on.
    std::vector<std::int32_t> counts;
    std::vector<QxMeshFace*> fs;
    for (const auto& c : corners) {
        counts.push_back(static_cast<std::int32_t>(c.size()));
        fs.push_back(t.newFace());
    }
    ASSERT_TRUE(buildMeshTopology(t, vs, corners, counts, fs));
}

TEST(TriangulatePointSet, SquareCornersGiveTwoTrianglesWithOneSharedEdge) {
    const std::vector<Qx2DVector> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The four corners lie on one circle, so either diagonal is a valid result. The numbers below
    // hold for both.
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        ASSERT_TRUE(triangulatePointSet(t, square));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(t.vertexCount, 4);
        EXPECT_EQ(t.faceCount, 2);
        // Both directions of a shared side count: 2 faces with 3 edges each make 6, two of them on
        // the diagonal and four on the boundary.
        EXPECT_EQ(t.edgeCount, 6);
        EXPECT_EQ(twinlessEdges(t), 4);
        EXPECT_EQ(vertexIndices(t), (std::vector<std::int32_t>{0, 1, 2, 3}));
        EXPECT_TRUE(allFacesAreCounterClockwiseTriangles(t));
        EXPECT_NEAR(totalArea(t), 1.0, 1e-12);
        for (const QxMeshFace* f : faces(t)) {
            EXPECT_EQ(planarFace(f)->mark, 0);
        }
        // Vertex positions are the input points themselves.
        for (const QxMeshVertex* v : vertices(t)) {
            // The index leads back to the input point. Exact equality requires the input value
            // itself, not one computed back from a rounded position.
            const Qx2DVector& p = square[planarVertex(v)->index];
            EXPECT_EQ(pos(v).x, p.x);
            EXPECT_EQ(pos(v).y, p.y);
        }
    }
}

TEST(TriangulatePointSet, CoincidingPointsGiveOneVertex) {
    struct Case {
        std::string name;
        std::vector<Qx2DVector> points;
        std::vector<std::int32_t> indices;
    };
    // The lowest index of a coinciding group survives: in the second case points 2 and 5 share a
    // place and 2 remains.
    const std::vector<Case> cases = {
        {"exact duplicate", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 0}}, {0, 1, 2, 3}},
        {"duplicate of the centre",
         {{0, 0}, {1, 0}, {0.5, 0.5}, {1, 1}, {0, 1}, {0.5, 0.5}},
         {0, 1, 2, 3, 4}},
        // Closer than the integer grid resolves: left out by the Delaunay step,
        // then found at a corner by the insertion.
        {"1e-13 apart", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1.0 + 1e-13, 1.0}}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedTriangulationRandom(3);
        QxMeshTopology2D t;
        ASSERT_TRUE(triangulatePointSet(t, c.points));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(vertexIndices(t), c.indices);
        EXPECT_TRUE(allFacesAreCounterClockwiseTriangles(t));
    }
}

TEST(TriangulatePointSet, FlatTriangleOnTheHullIsTrimmed) {
    // The fifth point lies 1e-9 inside the bottom edge of the square.
    const std::vector<Qx2DVector> points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1e-9}};
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        ASSERT_TRUE(triangulatePointSet(t, points));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(t.vertexCount, 5);
        EXPECT_TRUE(allFacesAreCounterClockwiseTriangles(t));
        // No sliver is left: the boundary runs through the point.
        EXPECT_NE(findEdge(t, {0, 0}, {1, 1e-9}), nullptr);
        EXPECT_NE(findEdge(t, {1, 1e-9}, {2, 0}), nullptr);
        EXPECT_EQ(findEdge(t, {0, 0}, {2, 0}), nullptr);
        // With the point on the boundary there are five boundary edges, hence 2 * 5 - 2 - 5 = 3
        // faces. A flat triangle left in place would be a fourth, with an area of only 1e-9, so
        // the area check below could not reveal it.
        EXPECT_EQ(t.faceCount, 3);
        EXPECT_NEAR(totalArea(t), 4.0, 1e-8);
        for (const QxMeshVertex* v : vertices(t)) {
            // Trimming takes edges away, so a vertex beside them must still be left with an edge
            // to start from.
            ASSERT_NE(v->edge, nullptr);
        }
    }
}

TEST(TriangulatePointSet, AddsToWhatTheTopologyAlreadyHolds) {
    seedTriangulationRandom(4);
    QxMeshTopology2D t;
    ASSERT_TRUE(triangulatePointSet(t, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    // Marks of earlier faces belong to their owner, not to the next call.
    for (QxMeshFace* f : faces(t)) {
        planarFace(f)->mark = 1;
    }
    // This set has a flat triangle too, so trimming is needed while marked faces of the first set
    // are present. The totals are 4 + 5 vertices, 2 + 3 faces and an area of 1 + 4.
    const std::vector<Qx2DVector> second = {{10, 0}, {12, 0}, {12, 2}, {10, 2}, {11, 1e-9}};
    ASSERT_TRUE(triangulatePointSet(t, second));
    EXPECT_TRUE(isConsistent(t));
    EXPECT_EQ(t.vertexCount, 9);
    EXPECT_EQ(t.faceCount, 5);
    EXPECT_NEAR(totalArea(t), 5.0, 1e-8);
    int earlier = 0;
    for (const QxMeshFace* f : faces(t)) {
        earlier += planarFace(f)->mark == 1 ? 1 : 0;
    }
    EXPECT_EQ(earlier, 2);
}

TEST(TriangulatePointSet, FailsWithoutFourIndependentFinitePoints) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::vector<Qx2DVector> points;
    };
    // Three points are refused although they form a triangle, since at least four are required.
    // One non-finite coordinate refuses the whole set, even though the other four points would do
    // by themselves.
    const std::vector<Case> cases = {
        {"no points", {}},
        {"three points", {{0, 0}, {1, 0}, {0, 1}}},
        {"five points on a line parallel to x", {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"points on a diagonal line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"all points equal", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}},
        {"NaN coordinate", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {nan, 0.5}}},
        {"infinite coordinate", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, inf}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMeshTopology2D t;
        EXPECT_FALSE(triangulatePointSet(t, c.points));
        // A refused call must leave the empty topology empty, with no half-built mesh in it.
        EXPECT_EQ(t.vertexCount, 0);
        EXPECT_EQ(t.edgeCount, 0);
        EXPECT_EQ(t.faceCount, 0);
    }
}

TEST(TriangulatePointSet, RandomSetsAndLatticesGiveDelaunayTriangulationsOfTheHull) {
    struct Case {
        std::string name;
        std::vector<Qx2DVector> points;
    };
    std::vector<Case> cases;
    for (std::uint32_t seed : {11u, 12u}) {
        for (int n : {5, 60, 700}) {
            // A fresh generator makes each set depend on its seed and size alone. The distribution
            // may give other values under another standard library, so the checks are properties
            // and not stored results.
            std::mt19937 gen(seed);
            std::uniform_real_distribution<double> coord(-3.0, 5.0);
            Case c{"random " + std::to_string(n) + " seed " + std::to_string(seed), {}};
            for (int i = 0; i < n; ++i) {
                c.points.emplace_back(coord(gen), coord(gen));
            }
            cases.push_back(std::move(c));
        }
    }
    // Lattices have many co-circular quadruples; the shifted one is far from
    // the origin and the stretched one has very different extents.
    Case lattice{"lattice 25 x 25", {}};
    Case shifted{"lattice far from the origin", {}};
    Case stretched{"stretched lattice", {}};
    // The unit lattice spans 24 by 24, the shifted one 2.4 by 2.4, and the stretched one 24000 by
    // 0.024, a ratio of a million to one.
    for (int i = 0; i < 25; ++i) {
        for (int j = 0; j < 25; ++j) {
            lattice.points.emplace_back(i, j);
            shifted.points.emplace_back(1e5 + 0.1 * i, -2e5 + 0.1 * j);
            stretched.points.emplace_back(1000.0 * i, 0.001 * j);
        }
    }
    cases.push_back(lattice);
    cases.push_back(shifted);
    cases.push_back(stretched);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedTriangulationRandom(99);
        QxMeshTopology2D t;
        ASSERT_TRUE(triangulatePointSet(t, c.points));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(t.vertexCount, static_cast<int>(c.points.size()));
        // Collinear rows on the hull may keep a flat triangle whose middle
        // point the grid rounded outwards; no face is inverted.
        for (const QxMeshFace* f : faces(t)) {
            EXPECT_TRUE(isTriangleFace(f));
            EXPECT_GE(faceArea(f), 0.0);
        }
        // The tolerance matters for the lattices, where the four points of a cell share a circle
        // and rounding alone would decide an exact test.
        EXPECT_TRUE(isDelaunay(t, 1e-6));
        // One region without holes: F = 2V - 2 - (boundary edges).
        EXPECT_EQ(t.faceCount, 2 * t.vertexCount - 2 - twinlessEdges(t));
        // The hull area is worked out without the mesh, so a gap or a missing corner shows as a
        // difference. The tolerance scales with it, as it is 576 for the unit lattice but 5.76 for
        // the shifted one.
        const double hull = pointSetTriangulationHullArea(c.points);
        EXPECT_NEAR(totalArea(t), hull, 1e-9 * hull);
    }
}

TEST(TriangulatePointSet, SameSeedGivesTheSameTriangulation) {
    std::vector<Qx2DVector> points;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            points.emplace_back(i, j); // co-circular: the result depends on the draws
        }
    }
    auto run = [&](std::uint32_t seed) {
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return a vector.
        EXPECT_TRUE(triangulatePointSet(t, points));
        std::vector<std::array<std::int32_t, 3>> out;
        for (const QxMeshFace* f : faces(t)) {
            // Corners are listed from the face's own first edge and faces in stored order, so two
            // runs must agree in storage as well as in shape.
            const QxMeshEdge* h = f->edge;
            out.push_back({planarVertex(h->origin)->index, planarVertex(h->next->origin)->index,
                           planarVertex(h->prev->origin)->index});
        }
        return out;
    };
    // Results of different seeds are not compared with each other, as they may happen to agree.
    EXPECT_EQ(run(5), run(5));
    EXPECT_EQ(run(77), run(77));
}

TEST(TriangulatePointSet, DrawsStayInTheRangeOfTheRotationFormula) {
    seedTriangulationRandom(1);
    // Both start at the opposite limit, so the first draw replaces them and they then track the
    // range really seen.
    int low = 32767;
    int high = 0;
    for (int i = 0; i < 20000; ++i) {
        const int r = drawTriangulationRandom();
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, 32767);
    EXPECT_GT(high, 30000);
}

TEST(InsertPointsIntoTriangulation, RefusesUnusableInputAndLeavesCoordinatesAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        std::vector<Qx2DVector> mesh;
        std::vector<std::vector<std::int32_t>> corners;
        std::vector<Qx2DVector> points;
        std::vector<std::int32_t> indices;
    };
    const std::vector<Qx2DVector> tri = {{0, 0}, {4, 0}, {0, 4}};
    // An empty point list is a refusal too, not a trivial success. In the case of unequal lengths
    // one point comes with two indices. The two meshes without extent hold a face of zero area,
    // which makeMesh builds all the same.
    const std::vector<Case> cases = {
        {"no points", tri, {{0, 1, 2}}, {}, {}},
        {"fewer than three vertices", {{0, 0}, {1, 1}}, {}, {{0.5, 0.2}}, {9}},
        {"arrays of unequal length", tri, {{0, 1, 2}}, {{1, 1}}, {5, 6}},
        {"a face that is no triangle",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{0, 1, 2, 3}},
         {{1, 1}},
         {4}},
        {"no extent in x", {{0, 0}, {0, 1}, {0, 3}}, {{0, 1, 2}}, {{0, 2}}, {3}},
        {"no extent in y", {{0, 1}, {2, 1}, {5, 1}}, {{0, 1, 2}}, {{3, 1}}, {3}},
        {"non-finite point", tri, {{0, 1, 2}}, {{nan, 1}}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMeshTopology2D t;
        makeMesh(t, c.mesh, c.corners);
        const int vertexCount = t.vertexCount;
        const int edgeCount = t.edgeCount;
        const int faceCount = t.faceCount;
        EXPECT_FALSE(insertPointsIntoTriangulation(t, c.points, c.indices));
        EXPECT_EQ(t.vertexCount, vertexCount);
        EXPECT_EQ(t.edgeCount, edgeCount);
        EXPECT_EQ(t.faceCount, faceCount);
        const auto vs = vertices(t);
        // The vertices are listed in the order makeMesh created them, so i fits c.mesh. The
        // comparison is exact: coordinates changed during the call and restored with a rounding
        // error would fail.
        for (std::size_t i = 0; i < vs.size(); ++i) {
            EXPECT_EQ(pos(vs[i]).x, c.mesh[i].x);
            EXPECT_EQ(pos(vs[i]).y, c.mesh[i].y);
        }
    }
}

TEST(InsertPointsIntoTriangulation, SplitsFacesAndEdgesAndDropsCornersAndOutsidePoints) {
    const std::vector<Qx2DVector> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const std::vector<std::vector<std::int32_t>> halves = {{0, 1, 2}, {0, 2, 3}};
    struct Case {
        std::string name;
        Qx2DVector point;
        int faces; // 2 when the point is dropped
    };
    // A point inside a face turns one face into three, and one on the shared edge cuts both halves
    // in two, so both give 4. On a boundary edge only one face is cut, which gives 3. Delaunay
    // flips do not change the count.
    const std::vector<Case> cases = {
        {"inside a face", {1.5, 0.5}, 4},
        {"on the shared edge", {1, 1}, 4},
        {"on a boundary edge", {1, 0}, 3},
        {"at a corner", {2, 2}, 2},
        {"within 1e-9 of a corner", {2 - 1e-9, 2 - 1e-9}, 2},
        {"outside", {3, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMeshTopology2D t;
        makeMesh(t, square, halves);
        // Dropping the point is not a failure: the call returns true in all six cases.
        ASSERT_TRUE(insertPointsIntoTriangulation(t, {c.point}, {42}));
        EXPECT_TRUE(isConsistent(t));
        const bool kept = c.faces > 2;
        EXPECT_EQ(t.vertexCount, kept ? 5 : 4);
        EXPECT_EQ(t.faceCount, c.faces);
        EXPECT_TRUE(allFacesAreCounterClockwiseTriangles(t));
        EXPECT_TRUE(isDelaunay(t, 1e-12));
        EXPECT_NEAR(totalArea(t), 4.0, 1e-12);
        const auto vs = vertices(t);
        // The existing vertices keep their exact coordinates.
        for (std::size_t i = 0; i < square.size(); ++i) {
            EXPECT_EQ(pos(vs[i]).x, square[i].x);
            EXPECT_EQ(pos(vs[i]).y, square[i].y);
        }
        if (kept) {
            // A new vertex is listed after the existing ones, so it is the last.
            const QxMeshVertex* added = vs.back();
            EXPECT_EQ(planarVertex(added)->index, 42);
            EXPECT_EQ(pos(added).x, c.point.x);
            EXPECT_EQ(pos(added).y, c.point.y);
            EXPECT_NE(added->edge, nullptr);
        }
    }
}

TEST(InsertPointsIntoTriangulation, NegativeIndicesHoldBackDelaunayFlips) {
    // Inserting (3, 1) into the triangle (0,0), (4,0), (4,4) puts (0, 4)
    // inside the circle of (4,4), (0,0), (3,1): the diagonal flips, unless the
    // new vertex carries a negative index (then only the index rules decide).
    const std::vector<Qx2DVector> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    struct Case {
        std::int32_t index;
        bool flipped;
    };
    // The circle is x^2 + y^2 - x - 7y = 0. For (0, 4) the left side is 16 - 28 = -12, and a
    // negative value means inside.
    for (const Case& c : {Case{9, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.index);
        QxMeshTopology2D t;
        makeMesh(t, square, {{0, 1, 2}, {0, 2, 3}});
        ASSERT_TRUE(insertPointsIntoTriangulation(t, {{3, 1}}, {c.index}));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_TRUE(allFacesAreCounterClockwiseTriangles(t));
        // The flip replaces the diagonal (0, 0)-(4, 4) by (3, 1)-(0, 4), so exactly one of these
        // two edges exists.
        EXPECT_EQ(findEdge(t, {3, 1}, {0, 4}) != nullptr, c.flipped);
        EXPECT_EQ(findEdge(t, {0, 0}, {4, 4}) == nullptr, c.flipped);
        // Without the flip (0, 4) stays inside that circle, so the mesh is not expected to be
        // Delaunay.
        if (c.flipped) {
            EXPECT_TRUE(isDelaunay(t, 1e-12));
        }
    }
}

TEST(InsertPointsIntoTriangulation, RandomInsertionsKeepTheDelaunayProperty) {
    std::mt19937 gen(4);
    // Staying 0.01 away from the border keeps the four sides of the square uncut, which the face
    // count below relies on.
    std::uniform_real_distribution<double> coord(0.01, 0.99);
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> indices;
    for (int i = 0; i < 300; ++i) {
        points.emplace_back(coord(gen), coord(gen));
        // Continues the numbering after the square's own vertices 0 to 3.
        indices.push_back(4 + i);
    }
    seedTriangulationRandom(8);
    QxMeshTopology2D t;
    makeMesh(t, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1, 2}, {0, 2, 3}});
    ASSERT_TRUE(insertPointsIntoTriangulation(t, points, indices));
    EXPECT_TRUE(isConsistent(t));
    EXPECT_EQ(t.vertexCount, 304);
    // V - E + F = 1 for the undirected edges E, together with 2E = 3F + boundary edges, solved for
    // F. With 304 vertices and 4 boundary edges that makes 602 faces.
    EXPECT_EQ(t.faceCount, 2 * 304 - 2 - 4);
    EXPECT_TRUE(allFacesAreCounterClockwiseTriangles(t));
    EXPECT_TRUE(isDelaunay(t, 1e-9));
    EXPECT_NEAR(totalArea(t), 1.0, 1e-12);
}

} // namespace
