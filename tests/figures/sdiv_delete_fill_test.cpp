// Deleting faces of subdivision control meshes and closing their holes.
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_face_edit_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace sdivedit;

bool listed(const QxSDivMesh& mesh, const QxMeshVertex* v) {
    for (const QxMeshVertex* x = mesh.firstVertex; x; x = x->next) {
        if (x == v) {
            return true;
        }
    }
    return false;
}

// The outgoing edge of v that lies in face f.
QxMeshEdge* outgoingIn(QxMeshVertex* v, QxMeshFace* f) {
    QxMeshEdge* e = f->edge;
    do {
        if (e->origin == v) {
            return e;
        }
        e = e->next;
    } while (e != f->edge);
    return nullptr;
}

// A corner of the deleted middle quad whose ring, read from its start, has
// kept faces before and after the deleted one is replaced by a new vertex at
// the end of the list; a corner whose ring starts with it keeps its record.
TEST(SDivDeleteFaces, MiddleQuadOfAGrid) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 3, 3);
    QxSDivVertex* middleOfRing = grid.vertices[5]; // ring faces 0, 1, 4, 3
    QxSDivVertex* startOfRing = grid.vertices[6];  // ring starts with face 4
    middleOfRing->edge = outgoingIn(middleOfRing, grid.faces[0]);
    startOfRing->edge = outgoingIn(startOfRing, grid.faces[4]);
    std::vector<QxMeshFace*> ring;
    collectFaceRing(ring, middleOfRing);
    ASSERT_EQ(ring, (std::vector<QxMeshFace*>{grid.faces[0], grid.faces[1], grid.faces[4],
                                              grid.faces[3]}));

    const std::vector<QxSDivVertex*> original = grid.vertices;
    grid.deleteFaces({4});
    expectSoundControlMesh(grid);
    EXPECT_EQ(grid.faceCount, 8);
    EXPECT_EQ(boundaryEdgeCount(grid), 16); // 12 on the outer rim, 4 round the hole
    EXPECT_EQ(grid.vertexCount, 16);
    EXPECT_FALSE(listed(grid, middleOfRing));
    EXPECT_TRUE(listed(grid, startOfRing));
    // Vertex 5 is the first corner in list order, so its replacement is the
    // first vertex appended after the kept ones.
    int replaced = 0;
    for (const QxSDivVertex* v : original) {
        replaced += listed(grid, v) ? 0 : 1;
    }
    ASSERT_GE(replaced, 1);
    EXPECT_TRUE(
        grid.vertices[static_cast<std::size_t>(16 - replaced)]->position.equals({1, 1, 0}, 0));
    const std::vector<Qx3DPoint> corners = {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}};
    for (const Qx3DPoint& corner : corners) {
        EXPECT_EQ(verticesAt(grid, corner), 1);
    }
    // The hole is one rim of four edges.
    ASSERT_TRUE(grid.fillHoles({0, 1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(grid.faceCount, 10); // the hole and the outer rim
    EXPECT_EQ(std::min(grid.faces[8]->cornerCount, grid.faces[9]->cornerCount), 4);
    EXPECT_EQ(std::max(grid.faces[8]->cornerCount, grid.faces[9]->cornerCount), 12);
}

// Deleting two diagonal quads of a 2 x 2 grid: the outer corners go with
// their only face, the centre is split into one vertex per kept face.
TEST(SDivDeleteFaces, DiagonalQuadsRoundAVertex) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 2, 2);
    QxSDivVertex* centre = grid.vertices[4];
    grid.deleteFaces({3, 0, 3, 17});
    expectSoundControlMesh(grid);
    EXPECT_EQ(grid.faceCount, 2);
    EXPECT_EQ(grid.vertexCount, 8);
    EXPECT_FALSE(listed(grid, centre));
    EXPECT_EQ(verticesAt(grid, {0, 0, 0}), 0);
    EXPECT_EQ(verticesAt(grid, {2, 2, 0}), 0);
    EXPECT_TRUE(grid.vertices[6]->position.equals({1, 1, 0}, 0));
    EXPECT_TRUE(grid.vertices[7]->position.equals({1, 1, 0}, 0));
    EXPECT_NE(grid.vertices[6]->edge->face, grid.vertices[7]->edge->face);
}

TEST(SDivDeleteFaces, NothingValidChangesNothing) {
    QxSDivSurfaceMesh cube(7);
    buildCube(cube);
    cube.deleteFaces({-1, 6});
    EXPECT_EQ(cube.faceCount, 6);
    EXPECT_EQ(cube.vertexCount, 8);
    EXPECT_EQ(boundaryEdgeCount(cube), 0);
}

// A cube without its top and bottom has two holes of four edges each.
void buildOpenTube(QxSDivSurfaceMesh& tube) {
    buildCube(tube);
    tube.deleteFaces({0, 1});
    ASSERT_EQ(tube.faceCount, 4);
    ASSERT_EQ(boundaryEdgeCount(tube), 8);
}

TEST(SDivFillHoles, EveryHoleOrOnlyTheTouchedOne) {
    QxSDivSurfaceMesh tube(7);
    buildOpenTube(tube);
    ASSERT_TRUE(tube.fillHoles({0, 1, 2, 3}));
    expectSoundControlMesh(tube);
    EXPECT_EQ(tube.faceCount, 6);
    EXPECT_EQ(boundaryEdgeCount(tube), 0);

    // Two inner holes of a 5 x 5 grid: face (2, 1), face 6 once face 6 has
    // gone, borders only the hole at (1, 1).
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 5, 5);
    grid.deleteFaces({6, 18});
    ASSERT_EQ(boundaryEdgeCount(grid), 28);
    ASSERT_TRUE(grid.fillHoles({6}));
    expectSoundControlMesh(grid);
    EXPECT_EQ(grid.faceCount, 24);
    EXPECT_EQ(boundaryEdgeCount(grid), 24);
    const std::vector<std::vector<Qx3DPoint>> corners = faceCorners(grid);
    for (const Qx3DPoint& p : corners.back()) {
        EXPECT_TRUE(p.x >= 1 && p.x <= 2 && p.y >= 1 && p.y <= 2);
    }
}

TEST(SDivFillHoles, SixEdgeHoleBecomesOneHexagon) {
    QxSDivSurfaceMesh cube(7);
    buildCube(cube);
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x40});
    for (QxSDivFace* f : cube.faces) {
        f->material = material;
    }
    cube.deleteFaces({0, 2}); // bottom and front share one edge
    ASSERT_EQ(boundaryEdgeCount(cube), 6);
    ASSERT_TRUE(cube.fillHoles({0}));
    expectSoundControlMesh(cube);
    ASSERT_EQ(cube.faceCount, 5);
    const QxSDivFace* hexagon = cube.faces.back();
    EXPECT_EQ(hexagon->cornerCount, 6);
    EXPECT_EQ(hexagon->material, nullptr);
    ASSERT_TRUE(hexagon->texCoords);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(hexagon->texCoords[k], nullptr);
    }
    EXPECT_EQ(boundaryEdgeCount(cube), 0);
    // The new face runs against its rim, so the mesh is consistently oriented
    // (checked above) and refines like any other polygon.
    cube.subdivide();
    EXPECT_EQ(cube.faceCount, 4 * 4 + 6);
}

TEST(SDivFillHoles, ClosedMeshIsRefused) {
    QxSDivSurfaceMesh cube(7);
    buildCube(cube);
    const QxMeshFace* first = cube.firstFace;
    EXPECT_FALSE(cube.fillHoles({0, 1, 2}));
    EXPECT_EQ(cube.faceCount, 6);
    EXPECT_EQ(cube.firstFace, first);
}

TEST(SDivFillHoles, OpenMeshWithoutTouchedHoleIsTrueButUnchanged) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 1, 1);
    EXPECT_TRUE(grid.fillHoles({}));
    EXPECT_EQ(grid.faceCount, 1);
    EXPECT_TRUE(grid.fillHoles({0}));
    EXPECT_EQ(grid.faceCount, 2);
    expectSoundControlMesh(grid);
    // Against the quad's direction, from the end of the edge after the first
    // open edge.
    EXPECT_EQ(faceCorners(grid)[1],
              (std::vector<Qx3DPoint>{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}));
}

} // namespace
