// Detaching faces of a subdivision control mesh into a mesh of their own.
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_face_edit_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace sdivedit;

void creaseEverything(QxSDivMesh& mesh) {
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        QxSDivMesh::sdivEdge(e)->crease = true;
    }
}

TEST(SDivDetach, OneFaceOfAClosedCube) {
    QxSDivSurfaceMesh cube(7);
    buildCube(cube);
    creaseEverything(cube);
    sdivtest::vertexAt(cube, 2)->cusp = true;
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x40});
    cube.faces[0]->material = material;
    cube.faces[0]->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    cube.faces[0]->texCoords[1] = std::make_unique<QxTexCoords>(4);
    cube.faces[0]->texCoords[1]->getU()[3] = 0.75f;

    std::unique_ptr<QxSDivSurfaceMesh> piece = cube.detachFaces({0, 0});
    ASSERT_NE(piece, nullptr);
    expectSoundControlMesh(*piece);
    expectSoundControlMesh(cube);

    EXPECT_EQ(piece->faceCount, 1);
    EXPECT_EQ(piece->vertexCount, 4);
    EXPECT_EQ(piece->edgeCount, 4);
    EXPECT_EQ(boundaryEdgeCount(*piece), 4);
    EXPECT_EQ(creasedEdgeCount(*piece), 0);
    EXPECT_EQ(piece->textureKindCount, 7);
    EXPECT_EQ(piece->faces[0]->material, material);
    ASSERT_TRUE(piece->faces[0]->texCoords && piece->faces[0]->texCoords[1]);
    EXPECT_EQ(piece->faces[0]->texCoords[1]->getU()[3], 0.75f);
    EXPECT_EQ(faceCorners(*piece)[0],
              (std::vector<Qx3DPoint>{{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}));
    int cusps = 0;
    for (const QxSDivVertex* v : piece->vertices) {
        cusps += v->cusp ? 1 : 0;
    }
    EXPECT_EQ(cusps, 1);

    // The source keeps five faces; the four rim edges have neither twin nor
    // crease, the other sixteen half-edges keep both.
    EXPECT_EQ(cube.faceCount, 5);
    EXPECT_EQ(cube.vertexCount, 8);
    EXPECT_EQ(cube.edgeCount, 20);
    EXPECT_EQ(boundaryEdgeCount(cube), 4);
    EXPECT_EQ(creasedEdgeCount(cube), 16);
    for (const QxMeshEdge* e = cube.firstEdge; e; e = e->listNext) {
        if (!e->twin) {
            EXPECT_FALSE(QxSDivMesh::sdivEdge(e)->crease);
        }
    }
    EXPECT_EQ(faceCorners(cube)[0][0], Qx3DPoint(-1, -1, 1)); // old face 1 now first
}

TEST(SDivDetach, CreaseBetweenTwoMovedFacesSurvives) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 3, 1);
    sdivtest::setCrease(grid, 1, 5);
    sdivtest::setCrease(grid, 2, 6);
    std::unique_ptr<QxSDivSurfaceMesh> piece = grid.detachFaces({0, 1});
    expectSoundControlMesh(*piece);
    expectSoundControlMesh(grid);
    EXPECT_EQ(piece->faceCount, 2);
    EXPECT_EQ(piece->vertexCount, 6);
    EXPECT_EQ(creasedEdgeCount(*piece), 2); // both halves of the shared edge
    EXPECT_EQ(boundaryEdgeCount(*piece), 6);
    EXPECT_EQ(grid.faceCount, 1);
    EXPECT_EQ(grid.vertexCount, 4);
    EXPECT_EQ(creasedEdgeCount(grid), 0); // its crease lay on the new rim
}

// Faces 0 and 3 of a 2 x 2 grid touch only at the centre vertex; so do the
// kept faces 1 and 2. Both meshes get two vertices there.
TEST(SDivDetach, SeparateFansAtOneVertexGetTheirOwnVertices) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 2, 2);
    std::unique_ptr<QxSDivSurfaceMesh> piece = grid.detachFaces({3, 0});
    expectSoundControlMesh(*piece);
    expectSoundControlMesh(grid);
    EXPECT_EQ(piece->faceCount, 2);
    EXPECT_EQ(piece->vertexCount, 8);
    EXPECT_EQ(verticesAt(*piece, {1, 1, 0}), 2);
    EXPECT_EQ(grid.faceCount, 2);
    EXPECT_EQ(grid.vertexCount, 8);
    EXPECT_EQ(verticesAt(grid, {1, 1, 0}), 2);
    for (const auto* m : {piece.get(), &grid}) {
        for (const QxSDivVertex* v : m->vertices) {
            std::vector<QxMeshFace*> ring;
            collectFaceRing(ring, const_cast<QxSDivVertex*>(v));
            EXPECT_EQ(ring.size(), 1u); // every vertex now belongs to one face
        }
    }
}

TEST(SDivDetach, EveryFaceEmptiesTheSource) {
    QxSDivSurfaceMesh cube(7);
    buildCube(cube);
    std::unique_ptr<QxSDivSurfaceMesh> piece = cube.detachFaces({0, 1, 2, 3, 4, 5});
    expectSoundControlMesh(*piece);
    EXPECT_EQ(piece->faceCount, 6);
    EXPECT_EQ(piece->vertexCount, 8);
    EXPECT_EQ(boundaryEdgeCount(*piece), 0);
    EXPECT_EQ(cube.faceCount, 0);
    EXPECT_EQ(cube.edgeCount, 0);
    EXPECT_EQ(cube.vertexCount, 0);
    EXPECT_TRUE(cube.faces.empty() && cube.vertices.empty());
}

TEST(SDivDetach, NoValidIndexChangesNothing) {
    QxSDivSurfaceMesh cube(7);
    buildCube(cube);
    std::unique_ptr<QxSDivSurfaceMesh> piece = cube.detachFaces({-1, 6});
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->faceCount, 0);
    EXPECT_EQ(cube.faceCount, 6);
    EXPECT_EQ(cube.vertexCount, 8);
    EXPECT_EQ(boundaryEdgeCount(cube), 0);
}

// Two quads that share only vertex 2 (a bow-tie, as imported meshes can
// hold): the vertex has two fans, and the edges of both must leave the
// replaced vertex.
TEST(SDivDetach, BowTieVertexKeepsNoDanglingOrigin) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(sdivtest::buildMesh(
        mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}},
        {{0, 1, 2, 3}, {2, 4, 5, 6}}));
    mesh.rebuildArrays();
    for (std::int32_t face : {0, 1}) {
        QxSDivSurfaceMesh copy(mesh);
        std::unique_ptr<QxSDivSurfaceMesh> piece = copy.detachFaces({face});
        expectSoundControlMesh(*piece);
        expectSoundControlMesh(copy);
        EXPECT_EQ(piece->vertexCount, 4);
        EXPECT_EQ(copy.vertexCount, 4);
        EXPECT_EQ(verticesAt(copy, {1, 1, 0}), 1);
    }
}

} // namespace
