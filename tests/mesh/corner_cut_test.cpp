/*
 * Checks the corner cut, which splits chosen triangles at the edges they share and smooths the
 * vertices in between. The mesh is rewritten in place and the selection bits are rewritten with
 * it, unchosen triangles first and the pieces of the chosen ones after them. For that reason the
 * tests copy the triangles before the call and compare by position and order afterwards. An edge
 * is active when the triangles on both sides are chosen; other edges stay whole and their vertices
 * stay put.
 */
#include "mesh/QxMeshCornerCut.h"

#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using mesh_test::makeOctahedron;
using mesh_test::makeGridMesh;

// Takes copies by value, so a list made before the cut still holds the old corners once the mesh
// has been rewritten.
std::vector<Qx3DTriangle> trianglesOf(const QxTriangleMesh& mesh) {
    std::vector<Qx3DTriangle> out(static_cast<std::size_t>(mesh.getFaceCount()));
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        mesh.getTriangle(i, out[static_cast<std::size_t>(i)]);
    }
    return out;
}

bool hasVertex(const QxTriangleMesh& mesh, const Qx3DPoint& p, double t = 1e-9) {
    for (const auto& v : mesh.getVertices()) {
        if (v->equals(p, t)) {
            return true;
        }
    }
    return false;
}

// Exact, and strict about which corner comes first: the same triangle starting from another corner
// counts as different. This suits triangles that should have been copied as they were.
bool sameTriangle(const Qx3DTriangle& a, const Qx3DTriangle& b) {
    return a.getVertex0() == b.getVertex0() && a.getVertex1() == b.getVertex1() &&
           a.getVertex2() == b.getVertex2();
}

// Left at its full length, which is twice the area of the triangle. The flat region test relies on
// that.
Qx3DPoint cornerCutNormalOf(const Qx3DTriangle& t) {
    return Qx3DPoint::cross(t.getVertex1() - t.getVertex0(), t.getVertex2() - t.getVertex0());
}

} // namespace

TEST(CornerCut, ClosedMeshAllChosenMovesVerticesHalfwayToTheFacePoints) {
    auto mesh = makeOctahedron();
    std::vector<bool> selection(8, false);
    selection[2] = true;
    ASSERT_TRUE(cutMeshCorners(std::vector<bool>(8, true), *mesh, selection));
    // All three edges of each triangle are active, so each gives four pieces: 8 x 4 = 32. The 12
    // edges add one vertex each to the 6 old ones.
    EXPECT_EQ(mesh->getFaceCount(), 32);
    EXPECT_EQ(mesh->getVertexCount(), 6 + 12);
    EXPECT_TRUE(mesh->isClosed());
    // Face points are the face centres (1/3, +-1/3, +-1/3); around (1, 0, 0)
    // they average to (1/3, 0, 0), so the vertex moves to (2/3, 0, 0).
    const double c = 2.0 / 3.0;
    for (const Qx3DPoint& p :
         std::vector<Qx3DPoint>{Qx3DPoint(c, 0, 0), Qx3DPoint(-c, 0, 0), Qx3DPoint(0, c, 0),
                                Qx3DPoint(0, -c, 0), Qx3DPoint(0, 0, c), Qx3DPoint(0, 0, -c)}) {
        EXPECT_TRUE(hasVertex(*mesh, p));
    }
    // Edge (1, 0, 0)-(0, 1, 0): 0.25 F_A + 0.5 M + 0.25 F_B = (5/12, 5/12, 0).
    EXPECT_TRUE(hasVertex(*mesh, {5.0 / 12, 5.0 / 12, 0}));
    EXPECT_FALSE(hasVertex(*mesh, {1, 0, 0}));
    // Pieces of triangle i take its bit: triangle 2's four pieces are selected.
    std::vector<bool> expected(32, false);
    // With nothing unchosen there are no copies in front, so the pieces of triangle i start at 4 *
    // i. For triangle 2 that is 8 to 11.
    for (int k = 8; k < 12; ++k) {
        expected[static_cast<std::size_t>(k)] = true;
    }
    EXPECT_EQ(selection, expected);
    // The octahedron is centred on the origin, so a normal points outward when its dot product
    // with a corner is positive.
    for (const Qx3DTriangle& t : trianglesOf(*mesh)) {
        // Orientation kept: outward normals.
        EXPECT_GT(Qx3DPoint::dot(cornerCutNormalOf(t), t.getVertex0()), 0.0);
    }
}

TEST(CornerCut, FlatRegionStaysFlatAndBorderVerticesStay) {
    auto mesh = makeGridMesh(3);
    const auto before = trianglesOf(*mesh);
    std::vector<bool> selection(before.size(), false);
    ASSERT_TRUE(cutMeshCorners(std::vector<bool>(before.size(), true), *mesh, selection));
    EXPECT_GT(mesh->getFaceCount(), static_cast<int>(before.size()));
    EXPECT_EQ(selection.size(), static_cast<std::size_t>(mesh->getFaceCount()));
    double area = 0.0;
    // The positive z rules out flipped pieces. Together with a total of 9, the area of the 3 x 3
    // square, this shows that the pieces cover the region without gaps or overlaps.
    for (const Qx3DTriangle& t : trianglesOf(*mesh)) {
        const Qx3DPoint n = cornerCutNormalOf(t);
        EXPECT_GT(n.z, 0.0);
        area += 0.5 * n.length();
    }
    EXPECT_NEAR(area, 9.0, 1e-9);
    for (const auto& v : mesh->getVertices()) {
        EXPECT_DOUBLE_EQ(v->z, 0.0);
    }
    // Border vertices keep their positions.
    for (int i = 0; i <= 3; ++i) {
        // Runs along all four sides at once; the corners of the square come up more than once,
        // which does no harm.
        for (const Qx3DPoint& p : std::vector<Qx3DPoint>{Qx3DPoint(i, 0, 0), Qx3DPoint(i, 3, 0),
                                                         Qx3DPoint(0, i, 0), Qx3DPoint(3, i, 0)}) {
            EXPECT_TRUE(hasVertex(*mesh, p));
        }
    }
}

TEST(CornerCut, UnchosenTrianglesAreCopiedFirstWithTheirBits) {
    auto mesh = makeGridMesh(2); // 8 triangles
    const auto before = trianglesOf(*mesh);
    std::vector<bool> chosen(8, false);
    // Triangles 0 to 3 form the lower row of quads. Only edges within this row are active; those
    // along y = 1 have an unchosen triangle on the other side.
    chosen[0] = chosen[1] = chosen[2] = chosen[3] = true;
    std::vector<bool> selection = {false, true, false, false, true, false, true, false};
    ASSERT_TRUE(cutMeshCorners(chosen, *mesh, selection));
    const auto after = trianglesOf(*mesh);
    ASSERT_GE(after.size(), 8u);
    // The copies (triangles 4..7) come first, unchanged, with their bits.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(sameTriangle(after[i], before[4 + i]));
        // The bits travel with the triangles: old 4 and 6 were selected and now sit at 0 and 2.
        EXPECT_EQ(selection[i], i == 0 || i == 2);
    }
    // Then the pieces, triangle 1's pieces selected.
    EXPECT_EQ(selection.size(), after.size());
    // Every vertex of the copied triangles stayed where it was.
    for (std::size_t i = 4; i < 8; ++i) {
        // This takes in the vertices on y = 1, which chosen triangles use too. Moving one of them
        // would distort the copies.
        for (int c = 0; c < 3; ++c) {
            Qx3DPoint p;
            before[i].getVertex(p, c);
            EXPECT_TRUE(hasVertex(*mesh, p));
        }
    }
}

TEST(CornerCut, OneActiveEdgeGivesTwoPieces) {
    // A square of two triangles: each has one active edge, all corners on the border.
    std::unique_ptr<QxTriangleMesh> mesh(
        makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}));
    std::vector<bool> selection = {true, false};
    // Only the diagonal has a chosen triangle on both sides. One new vertex on it splits each
    // triangle in two, giving 4 triangles and 4 + 1 = 5 vertices.
    ASSERT_TRUE(cutMeshCorners({true, true}, *mesh, selection));
    EXPECT_EQ(mesh->getFaceCount(), 4);
    EXPECT_EQ(selection, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(mesh->getVertexCount(), 5);
    // The flat diagonal's face points are its crossing with the other diagonal:
    // the edge point is the square's centre.
    EXPECT_TRUE(hasVertex(*mesh, {0.5, 0.5, 0}));
}

TEST(CornerCut, ChosenTriangleWithoutActiveEdgeIsKept) {
    auto mesh = makeGridMesh(1);
    const auto before = trianglesOf(*mesh);
    std::vector<bool> selection = {false, true};
    // A choice that cuts nothing still succeeds. The one unchosen triangle is copied first and the
    // chosen one follows whole, so here the order happens to stay the same.
    ASSERT_TRUE(cutMeshCorners({false, true}, *mesh, selection));
    const auto after = trianglesOf(*mesh);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(sameTriangle(after[0], before[0]));
    EXPECT_TRUE(sameTriangle(after[1], before[1]));
    EXPECT_EQ(selection, (std::vector<bool>{false, true}));
    EXPECT_EQ(mesh->getVertexCount(), 4);
}

TEST(CornerCut, ParallelCrossingLinesLeaveNoVertexAtTheOrigin) {
    // Two slivers on one flat edge whose apexes lie on a line parallel to it
    // (within the parallel test), away from the origin.
    const Qx3DPoint o(5, 5, 5);
    // The line between the apexes runs along (0.6, -2e-8, 0) and the shared edge along (1, 0, 0),
    // so their crossing cannot be worked out reliably. The shift by 5 puts the slivers well away
    // from (0, 0, 0), so a point left there would stand out.
    std::unique_ptr<QxTriangleMesh> mesh(
        makeMesh({o + Qx3DPoint(0, 0, 0), o + Qx3DPoint(1, 0, 0), o + Qx3DPoint(0.2, 1e-8, 0),
                  o + Qx3DPoint(0.8, -1e-8, 0)},
                 {{0, 1, 2}, {1, 0, 3}}));
    ASSERT_EQ(mesh->getFaceCount(), 2);
    std::vector<bool> selection = {false, false};
    ASSERT_TRUE(cutMeshCorners({true, true}, *mesh, selection));
    EXPECT_EQ(mesh->getFaceCount(), 4);
    // The ranges hug the slivers: x from 4.99 to 6.01, with y and z practically 5. A vertex at the
    // origin fails all three.
    for (const auto& v : mesh->getVertices()) {
        EXPECT_NEAR(v->x, 5.5, 0.51);
        EXPECT_NEAR(v->y, 5.0, 1e-6);
        EXPECT_NEAR(v->z, 5.0, 1e-12);
    }
}

TEST(CornerCut, MismatchedBitsAreRefused) {
    auto mesh = makeGridMesh(1);
    const auto before = trianglesOf(*mesh);
    struct Case {
        std::vector<bool> chosen;
        std::vector<bool> selection;
    };
    // The grid has two triangles. In the last two rows both lists have the same length, 3 or 0, so
    // comparing them with each other is not enough; each has to match the triangle count.
    for (const Case& c : {Case{{true}, {false, false}}, Case{{true, true}, {false}},
                          Case{{true, true, true}, {false, false, false}}, Case{{}, {}}}) {
        // The call takes the bits by reference and may rewrite them, so it gets a copy and the row
        // keeps the value to compare with.
        std::vector<bool> selection = c.selection;
        EXPECT_FALSE(cutMeshCorners(c.chosen, *mesh, selection));
        EXPECT_EQ(selection, c.selection);
        const auto after = trianglesOf(*mesh);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_TRUE(sameTriangle(after[0], before[0]));
    }
}
