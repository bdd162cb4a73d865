/*
 * Checks two ways of taking a mesh apart. Detaching moves the selected triangles out of a figure's
 * mesh into a new one and returns a record that can put them back, while splitting copies each
 * edge-connected part into a piece of its own and leaves the source whole. Both report, for each
 * output triangle, the index it had in the source, and the tests use those indices to compare
 * triangles one by one. Because detaching changes its source, those tests keep a second, equal
 * mesh or a snapshot to compare with.
 */
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxMeshDetach.h"
#include "tests/figures/mesh_snapshot.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using mesh_test::cubePoints;
using mesh_test::cubeTris;

// Two unit cubes three units apart, their triangles interleaved: the second
// cube's first triangle comes before most of the first cube's.
QxTriangleMeshShape* makeTwoCubes() {
    // The second cube's points follow the first's, so its triangles refer to the same corners plus
    // 8. The mesh is returned as a bare pointer that the caller must take over.
    std::vector<Qx3DPoint> points = cubePoints;
    for (const Qx3DPoint& p : cubePoints)
        points.emplace_back(p.x + 3, p.y, p.z);
    std::vector<Tri> tris;
    // Alternating the two gives the first cube the even triangle indices and the second the odd
    // ones, which the split test uses to tell them apart.
    for (std::size_t i = 0; i < cubeTris.size(); ++i) {
        tris.push_back(cubeTris[i]);
        const Tri& t = cubeTris[i];
        tris.push_back({t[0] + 8, t[1] + 8, t[2] + 8});
    }
    return makeMesh(points, tris);
}

// Corners are compared exactly and in order, so a triangle that was turned round or flipped on the
// way fails.
void expectSameTriangle(const QxTriangleMesh& a, int i, const QxTriangleMesh& b, int j) {
    Qx3DTriangle s, t;
    a.getTriangle(i, s);
    b.getTriangle(j, t);
    EXPECT_TRUE(s.getVertex0() == t.getVertex0() && s.getVertex1() == t.getVertex1() &&
                s.getVertex2() == t.getVertex2())
        << i << " vs " << j;
}

using mesh_test::expectTagsClear;

} // namespace

TEST(MeshDetach, EverythingSelectedEmptiesTheSourceAndTheRecordRestoresIt) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeMesh(cubePoints, cubeTris));
    QxTriangleMesh& mesh = *figure.getMesh();
    const MeshSnapshot before = meshSnapshot(mesh);
    // Detaching is about to empty the figure's mesh, so the triangles to compare with have to come
    // from a mesh of their own.
    std::unique_ptr<QxTriangleMeshShape> original(makeMesh(cubePoints, cubeTris));

    std::unique_ptr<QxTriangleMesh> detached;
    std::vector<int> indices;
    auto record =
        detachSelectedTriangles(mesh, detached, indices, std::vector<bool>(12, true), figure);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->getFaceCount(), 12);
    EXPECT_TRUE(detached->isClosed());
    std::vector<int> all(12);
    for (int i = 0; i < 12; ++i)
        all[static_cast<std::size_t>(i)] = i;
    // With everything selected, the index list is simply 0 to 11, and triangle i of the new mesh
    // is triangle i of the old.
    EXPECT_EQ(indices, all);
    for (int i = 0; i < 12; ++i)
        expectSameTriangle(*original, i, *detached, i);
    // Vertices and edges have to go along with the triangles, so that nothing without a face is
    // left behind.
    EXPECT_EQ(mesh.getFaceCount(), 0);
    EXPECT_EQ(mesh.getVertexCount(), 0);
    EXPECT_EQ(mesh.getEdgeCount(), 0);
    // Taking triangles out neither adds any nor splits a vertex, so both flags stay off.
    EXPECT_FALSE(record->addsTriangles);
    EXPECT_FALSE(record->splitsVertices);

    // Passing true plays the record backwards, from the emptied mesh to the one before the detach.
    // The links are then rebuilt, and only after that is the mesh compared with the snapshot.
    ASSERT_TRUE(record->apply(true));
    mesh.buildTopology();
    expectSameMesh(meshSnapshot(mesh), before);
    expectTagsClear(mesh);
}

TEST(MeshDetach, PartOfTheMeshMovesInOrder) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(6));
    QxTriangleMesh& mesh = *figure.getMesh();
    std::unique_ptr<QxTriangleMeshShape> original(makeStrip(6));
    std::vector<bool> selection = {false, true, false, true, true, false};

    std::unique_ptr<QxTriangleMesh> detached;
    std::vector<int> indices;
    auto record = detachSelectedTriangles(mesh, detached, indices, selection, figure);
    ASSERT_NE(record, nullptr);
    // The indices are those from before the detach, in ascending order, and they match the order
    // of the triangles in the new mesh.
    EXPECT_EQ(indices, (std::vector<int>{1, 3, 4}));
    ASSERT_EQ(detached->getFaceCount(), 3);
    for (int i = 0; i < 3; ++i)
        expectSameTriangle(*original, indices[static_cast<std::size_t>(i)], *detached, i);
    ASSERT_EQ(mesh.getFaceCount(), 3);
    // The triangles left behind close up without changing order: old 0, 2 and 5 become 0, 1 and 2.
    const int kept[] = {0, 2, 5};
    for (int i = 0; i < 3; ++i)
        expectSameTriangle(*original, kept[i], mesh, i);
    // The source is left locked after the detach, which code that goes on to edit it has to reckon
    // with.
    EXPECT_TRUE(mesh.isLocked());
    EXPECT_EQ(record->faces, (std::vector<std::int32_t>{1, 3, 4}));
}

TEST(MeshDetach, MismatchedOrEmptySelectionsAreRefused) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(4));
    QxTriangleMesh& mesh = *figure.getMesh();
    const MeshSnapshot before = meshSnapshot(mesh);
    // The strip has 4 triangles. The lists are one bit short, one too long, empty, and of the
    // right length with nothing selected. Their sizes all differ, so the traced size tells which
    // one failed.
    const std::vector<bool> selections[] = {
        std::vector<bool>(3, true), std::vector<bool>(5, true), {}, std::vector<bool>(4, false)};
    for (const auto& selection : selections) {
        SCOPED_TRACE(selection.size());
        std::unique_ptr<QxTriangleMesh> detached;
        std::vector<int> indices;
        // A null record is the sign of refusal. The output mesh must stay null, the index list
        // empty and the source unchanged.
        EXPECT_EQ(detachSelectedTriangles(mesh, detached, indices, selection, figure), nullptr);
        EXPECT_EQ(detached, nullptr);
        EXPECT_TRUE(indices.empty());
        expectSameMesh(meshSnapshot(mesh), before);
    }
}

TEST(MeshSplit, TwoCubesGiveTwoClosedPiecesTheFirstHoldingTriangleZero) {
    std::unique_ptr<QxTriangleMeshShape> mesh(makeTwoCubes());
    ASSERT_EQ(mesh->getFaceCount(), 24);
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    std::vector<std::vector<int>> indices;
    splitMeshByConnectivity(*mesh, pieces, indices);
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(indices.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(pieces[p]->getFaceCount(), 12);
        EXPECT_TRUE(pieces[p]->isClosed());
        ASSERT_EQ(indices[p].size(), 12u);
        // The index list is the only link from a piece back to the source: its entry i names the
        // source triangle that became triangle i of the piece.
        for (std::size_t i = 0; i < 12; ++i) {
            // The first cube's triangles have even indices.
            EXPECT_EQ(indices[p][i] % 2, static_cast<int>(p));
            expectSameTriangle(*mesh, indices[p][i], *pieces[p], static_cast<int>(i));
        }
    }
    // Pieces come in the order of their first triangle. The walk from 0 collects the whole first
    // cube, and the lowest triangle not reached by then is 1.
    EXPECT_EQ(indices[0].front(), 0);
    EXPECT_EQ(indices[1].front(), 1);
    expectTagsClear(*mesh);
}

TEST(MeshSplit, PiecesMeetingAtAVertexOnlyStayApart) {
    std::unique_ptr<QxTriangleMeshShape> mesh(makeMesh(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, {{0, 1, 2}, {0, 3, 4}}));
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    std::vector<std::vector<int>> indices;
    splitMeshByConnectivity(*mesh, pieces, indices);
    ASSERT_EQ(pieces.size(), 2u);
    // The two triangles share vertex 0 but no edge. A part grows across edges only, so each
    // becomes a piece of its own.
    EXPECT_EQ(indices, (std::vector<std::vector<int>>{{0}, {1}}));

    // One connected strip: one piece with every triangle, walked depth first.
    std::unique_ptr<QxTriangleMeshShape> strip(makeStrip(5));
    // Both lists are emptied before each further call, so the counts that follow belong to that
    // call alone.
    pieces.clear();
    indices.clear();
    splitMeshByConnectivity(*strip, pieces, indices);
    ASSERT_EQ(pieces.size(), 1u);
    // In a strip each triangle has just one neighbour not yet visited, so the walk from 0 follows
    // it to the end in order.
    EXPECT_EQ(indices[0], (std::vector<int>{0, 1, 2, 3, 4}));

    // A mesh without triangles has nowhere to start a walk, so it gives no pieces instead of one
    // empty piece.
    QxTriangleMeshShape empty;
    pieces.clear();
    indices.clear();
    splitMeshByConnectivity(empty, pieces, indices);
    EXPECT_TRUE(pieces.empty());
}
