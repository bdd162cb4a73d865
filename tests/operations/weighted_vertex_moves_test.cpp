// The weighted vertex moves the border extension and the shells share: a
// vector or a distance along each vertex's direction, shared out by weight,
// on triangle meshes and subdivision control meshes; other figures and
// vertices a figure lacks are passed over.

#include "operations/QxWeightedVertexMoves.h"

#include "figures/basic/QxPointFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The null check returns from this helper only, before the pointer is read. The calling test
// records the failure and goes on.
void expectAt(const Qx3DPoint* p, const Qx3DPoint& expected) {
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x, expected.x, 1e-12);
    EXPECT_NEAR(p->y, expected.y, 1e-12);
    EXPECT_NEAR(p->z, expected.z, 1e-12);
}

// A mesh with vertices 0 to 2. Its topology is built before the figure receives it.
std::unique_ptr<QxTriangleMeshFigure> oneTriangle() {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    auto* mesh = new QxTriangleMesh;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-7);
    mesh->buildTopology();
    figure->setShape(mesh);
    return figure;
}

TEST(WeightedVertexMovesTest, MovableVerticesAreThoseOfMeshesAndControlMeshes) {
    auto triangle = oneTriangle();
    auto quad = sdivfig::makeQuadFigure();
    QxPointFigure point(Qx3DPoint(1, 2, 3));
    // Valid indices are 0 to 2 for the triangle and 0 to 3 for the quad. An index outside them, or
    // a figure without such vertices, gives null.
    ASSERT_NE(movableVertex(*triangle, 1), nullptr);
    EXPECT_EQ(movableVertex(*triangle, 3), nullptr);
    EXPECT_EQ(movableVertex(*triangle, -1), nullptr);
    expectAt(movableVertex(*quad, 2), {1, 1, 0});
    EXPECT_EQ(movableVertex(*quad, 4), nullptr);
    EXPECT_EQ(movableVertex(point, 0), nullptr);
}

TEST(WeightedVertexMovesTest, AVectorAndADistanceAreSharedOutByWeight) {
    auto triangle = oneTriangle();
    auto quad = sdivfig::makeQuadFigure();
    // A copy, since the moves change the vertex in place and the later checks need its old
    // position.
    const Qx3DPoint triangleStart = *movableVertex(*triangle, 2);
    QxWeightedVertexMoves moves;
    // Vertex 7 does not exist in the triangle; its entry must be skipped without disturbing vertex
    // 2.
    moves.add(triangle.get(), {{2, 7}, {0.5, 1.0}, {{0, 0, 1}, {0, 0, 1}}});
    moves.add(quad.get(), {{0, 2}, {1.0, 0.25}, {{1, 0, 0}, {0, 1, 0}}});
    ASSERT_EQ(moves.figures().size(), 2u);
    EXPECT_EQ(moves.figures()[1], quad.get());
    EXPECT_EQ(moves.moves()[1].vertices, (std::vector<int>{0, 2}));

    moves.beginChanges();
    // Each vertex gets the vector times its weight: with 0.25, quad vertex 2 goes from (1, 1, 0)
    // to (1.5, 1, 1).
    moves.moveBy({2, 0, 4});
    moves.endChanges();
    expectAt(movableVertex(*triangle, 2), triangleStart + Qx3DPoint(1, 0, 2));
    expectAt(movableVertex(*quad, 0), {2, 0, 4});
    expectAt(movableVertex(*quad, 2), {1.5, 1, 1});

    // Adds distance times weight along each vertex's own direction, on top of the earlier move:
    // triangle vertex 2 rises by 4 * 0.5 = 2, from 2 to 4.
    moves.moveAlongDirections(4);
    expectAt(movableVertex(*triangle, 2), triangleStart + Qx3DPoint(1, 0, 4));
    expectAt(movableVertex(*quad, 0), {6, 0, 4});
    expectAt(movableVertex(*quad, 2), {1.5, 2, 1});
    // Unlisted vertices stay.
    expectAt(movableVertex(*quad, 1), {1, 0, 0});

    moves.clear();
    EXPECT_TRUE(moves.figures().empty());
    EXPECT_TRUE(moves.moves().empty());
    // After clear() no figure is listed, so this must leave the quad alone.
    moves.moveBy({1, 1, 1});
    expectAt(movableVertex(*quad, 0), {6, 0, 4});
}

} // namespace
