/*
 * Builds small meshes of one or two polygon faces, cuts a face with triangulateFace and checks the
 * triangles, links, marks and areas that result. makePolygon supplies the input for every test and
 * puts a known mark on the sides, so that sides and diagonals can be told apart after the cut. The
 * parameterised test checks properties that hold for any triangulation of a simple polygon,
 * without fixing which diagonals are chosen. The remaining tests pin down the replacement of the
 * face record, an ear that must not be cut, and polygons that stay whole.
 */
#include "geometry/QxEarClipping.h"

#include "planar_mesh_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace planar_mesh;

// Must differ from -1, the mark expected on diagonals.
constexpr std::int32_t boundaryMark = 7;

// One face whose cycle runs through the points in order (edges marked
// boundaryMark, no twins).
QxMeshFace* makePolygon(QxMeshTopology2D& t, const std::vector<Qx2DVector>& points) {
    std::vector<QxMeshEdge*> cycle;
    QxMeshFace* f = t.newFace();
    t.appendFace(f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* v = planarVertex(t.newVertex());
        v->position = points[i];
        // The index is the corner's place in points, by which the tests recognise corners later.
        // It restarts at 0 with each call, so it is not unique in a mesh that holds two polygons.
        v->index = static_cast<std::int32_t>(i);
        t.appendVertex(v);
        QxMeshEdge* e = t.newEdge();
        e->origin = v;
        e->face = f;
        e->mark = boundaryMark;
        v->edge = e;
        t.appendEdge(e);
        cycle.push_back(e);
    }
    // Linking needs a second pass because an edge's successor does not exist yet when the edge is
    // made. The modulo closes the cycle: with three corners, edge 2 gets edge 0 as its next.
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        cycle[i]->next = cycle[(i + 1) % cycle.size()];
        cycle[(i + 1) % cycle.size()]->prev = cycle[i];
    }
    f->edge = cycle.front();
    return f;
}

struct PolygonCase {
    std::string name;
    std::vector<Qx2DVector> corners; // counter-clockwise, simple
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in place
// of a dump of the struct's bytes.
void PrintTo(const PolygonCase& c, std::ostream* os) {
    *os << c.name;
}

class EarClippingOfSimplePolygons : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(EarClippingOfSimplePolygons, CutsIntoCornerCountMinusTwoTrianglesInsideThePolygon) {
    const PolygonCase& c = GetParam();
    const int n = static_cast<int>(c.corners.size());
    QxMeshTopology2D t;
    QxMeshFace* face = makePolygon(t, c.corners);
    triangulateFace(t, face);

    EXPECT_TRUE(isConsistent(t));
    EXPECT_EQ(t.vertexCount, n);
    EXPECT_EQ(t.faceCount, n - 2);
    // Cutting n corners takes n - 3 diagonals of two edges each. The L-shaped hexagon gives 4
    // triangles and 6 + 2 * 3 = 12 edges, three per triangle.
    EXPECT_EQ(t.edgeCount, n + 2 * (n - 3));
    for (const QxMeshFace* f : faces(t)) {
        EXPECT_TRUE(isTriangleFace(f));
        // A strictly positive area also rules out flat triangles, such as (0,0), (1,0), (2,0) in
        // CornerOnAStraightSide.
        EXPECT_GT(faceArea(f), 0.0);
        // No corner of the polygon lies inside a triangle or on its sides.
        const QxMeshEdge* h = f->edge;
        for (std::size_t k = 0; k < c.corners.size(); ++k) {
            const Qx2DVector& y = c.corners[k];
            // The triangle's own corners are skipped, as they lie on its sides and would fail the
            // check below.
            bool isCorner = false;
            for (const QxMeshEdge* e : faceCycle(f)) {
                isCorner = isCorner || planarVertex(e->origin)->index == static_cast<int>(k);
            }
            if (isCorner) {
                continue;
            }
            const Qx2DVector a = from(h), b = from(h->next), cc = from(h->prev);
            // Twice the signed area of p, q, y: positive when y lies left of the line from p to q.
            // For (0,0), (6,0) and y = (2,2) it is 12. Three values of at least 0 put y inside the
            // counter-clockwise triangle or on its border.
            auto side = [&](const Qx2DVector& p, const Qx2DVector& q) {
                return (q.x - p.x) * (y.y - p.y) - (q.y - p.y) * (y.x - p.x);
            };
            EXPECT_FALSE(side(a, b) >= 0 && side(b, cc) >= 0 && side(cc, a) >= 0)
                << "corner " << k << " in a triangle";
        }
    }
    // The tolerance is relative to the polygon's area, so large and small cases are held to the
    // same precision.
    EXPECT_NEAR(totalArea(t), polygonArea(c.corners), 1e-12 * std::fabs(polygonArea(c.corners)));
    for (const QxMeshEdge* e : edges(t)) {
        if (e->mark == boundaryMark) {
            EXPECT_EQ(e->twin, nullptr);
            continue;
        }
        // A diagonal: one of a twin pair, marked -1, its midpoint inside.
        EXPECT_EQ(e->mark, -1);
        // Asserted, not just expected, because the next line reads through the twin.
        ASSERT_NE(e->twin, nullptr);
        EXPECT_EQ(e->twin->mark, -1);
        EXPECT_TRUE(isInsideLoop(c.corners, (from(e) + to(e)) * 0.5));
    }
}

// The generator at the end makes each case's name part of the test's name, so names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Polygons, EarClippingOfSimplePolygons,
    ::testing::Values(
        PolygonCase{"Triangle", {{0, 0}, {3, 0}, {0, 2}}},
        PolygonCase{"ConvexQuad", {{0, 0}, {4, 0}, {5, 3}, {1, 2}}},
        PolygonCase{"LShapedHexagon", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}},
        // The first candidate ear (0,6), (0,0), (6,0) holds the reflex corner (2,2).
        PolygonCase{"ReflexCornerInFirstEar", {{0, 0}, {6, 0}, {6, 6}, {3, 6}, {2, 2}, {0, 6}}},
        PolygonCase{"CornerOnAStraightSide", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
        PolygonCase{"Comb",
                    {{0, 0},
                     {7, 0},
                     {7, 3},
                     {6, 3},
                     {6, 1},
                     {5, 1},
                     {5, 3},
                     {4, 3},
                     {4, 1},
                     {3, 1},
                     {3, 3},
                     {2, 3},
                     {2, 1},
                     {1, 1},
                     {1, 3},
                     {0, 3}}},
        PolygonCase{
            "Zigzag",
            {{0, 0}, {2, 1}, {4, 0}, {6, 1}, {8, 0}, {8, 3}, {6, 2}, {4, 3}, {2, 2}, {0, 3}}}),
    [](const ::testing::TestParamInfo<PolygonCase>& info) { return info.param.name; });

// Even a face that is already a triangle is replaced: the given face goes and
// a new one is appended behind the faces that were there, starting at the
// first edge of the old cycle.
TEST(EarClipping, TriangleIsReplacedByANewFaceAtTheEndOfTheList) {
    QxMeshTopology2D t;
    QxMeshFace* triangle = makePolygon(t, {{0, 0}, {3, 0}, {0, 2}});
    QxMeshEdge* firstEdge = triangle->edge;
    // A second face behind the triangle makes the order visible: only if the replacement is
    // appended does the square move to the front.
    QxMeshFace* square = makePolygon(t, {{10, 0}, {11, 0}, {11, 1}, {10, 1}});
    triangulateFace(t, triangle);
    EXPECT_TRUE(isConsistent(t));
    ASSERT_EQ(t.faceCount, 2);
    EXPECT_EQ(t.firstFace, square);
    QxMeshFace* replacement = t.firstFace->next;
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->edge, firstEdge);
    for (const QxMeshEdge* e : faceCycle(replacement)) {
        EXPECT_EQ(e->face, replacement);
    }
    EXPECT_EQ(faceCycle(replacement).size(), 3u);
    EXPECT_EQ(faceCycle(square).size(), 4u);
    EXPECT_EQ(t.edgeCount, 7);
}

TEST(EarClipping, ReflexCornerInsideAConvexEarPreventsThatCut) {
    QxMeshTopology2D t;
    QxMeshFace* face = makePolygon(t, {{0, 0}, {6, 0}, {6, 6}, {3, 6}, {2, 2}, {0, 6}});
    triangulateFace(t, face);
    // The ear at (0,0) would be closed by this diagonal, with (2,2) inside since 2 + 2 < 6. Both
    // directions are looked up because a diagonal is a pair of opposite edges.
    EXPECT_EQ(findEdge(t, {6, 0}, {0, 6}), nullptr);
    EXPECT_EQ(findEdge(t, {0, 6}, {6, 0}), nullptr);
}

TEST(EarClipping, PolygonsWithoutCuttableEarsStayOneFace) {
    struct Case {
        std::string name;
        std::vector<Qx2DVector> corners;
    };
    // In the second case every corner does turn left, but by a cross product of only 2e-6, and it
    // is still expected to count as no ear.
    const std::vector<Case> cases = {
        {"collinear corners", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"nearly collinear corners", {{0, 0}, {1, -1e-6}, {2, 0}, {1, 1e-6}}},
        // Two triangles touching at (1, 1), reached twice by different vertex
        // records: every convex ear holds the other record at its tip.
        {"pinched", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMeshTopology2D t;
        QxMeshFace* face = makePolygon(t, c.corners);
        triangulateFace(t, face);
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(t.faceCount, 1);
        EXPECT_EQ(t.edgeCount, static_cast<int>(c.corners.size()));
        // Read through the mesh and not through face, since the given record is replaced even when
        // nothing is cut.
        EXPECT_EQ(faceCycle(t.firstFace).size(), c.corners.size());
        // The new face starts at the first edge of the old cycle.
        EXPECT_EQ(planarVertex(t.firstFace->edge->origin)->index, 0);
    }
}

} // namespace
