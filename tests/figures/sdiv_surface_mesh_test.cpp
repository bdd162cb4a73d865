// Face data, arrays and copies of subdivision control meshes.
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace sdivtest;

// A 3 x 3 grid of unit quads; vertex y * 4 + x, face y * 3 + x.
void buildGrid(QxSDivSurfaceMesh& mesh) {
    std::vector<Qx3DPoint> p;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            p.emplace_back(x, y, 0);
        }
    }
    IndexLists faces;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The lower left corner of the face; a + 5 is the one diagonally opposite. Face 4 (x =
            // 1, y = 1) has a = 5 and the corners 5, 6, 10, 9.
            const int a = y * 4 + x;
            faces.push_back({a, a + 1, a + 5, a + 4});
        }
    }
    ASSERT_TRUE(buildMesh(mesh, p, faces));
    // Has to follow the build, since the tests reach faces and vertices by number through the
    // arrays.
    mesh.rebuildArrays();
}

TEST(SDivSurfaceMesh, SelectionBorderCentre) {
    QxSDivSurfaceMesh mesh(7);
    buildGrid(mesh);
    // A value no result can take, so a failing call that wrote to it would be noticed.
    Qx3DPoint centre(9, 9, 9);
    std::vector<bool> middle(9, false);
    middle[4] = true;
    ASSERT_TRUE(mesh.getSelectionBorderCentre(middle, centre));
    EXPECT_TRUE(centre.equals({1.5, 1.5, 0}, 1e-12)); // mean of its four corners
    centre = Qx3DPoint(9, 9, 9);
    // With all faces selected, no edge separates a selected face from an unselected one. The outer
    // rim of the grid doesn't count as a selection border.
    EXPECT_FALSE(mesh.getSelectionBorderCentre(std::vector<bool>(9, true), centre));
    EXPECT_FALSE(mesh.getSelectionBorderCentre({}, centre));
    EXPECT_EQ(centre, Qx3DPoint(9, 9, 9));
    // A corner face: only its two inner sides border the rest.
    std::vector<bool> corner = {true};
    // The selection has one entry for nine faces, and the missing entries count as unselected.
    ASSERT_TRUE(mesh.getSelectionBorderCentre(corner, centre));
    EXPECT_TRUE(centre.equals({2.0 / 3.0, 2.0 / 3.0, 0}, 1e-12)); // (1,0), (1,1), (0,1)
}

TEST(SDivSurfaceMesh, IndexAccessorsCheckTheirRange) {
    QxSDivSurfaceMesh mesh(7);
    buildGrid(mesh);
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x10});
    EXPECT_FALSE(mesh.hasPartialMaterial());
    mesh.faces[5]->material = material;
    EXPECT_TRUE(mesh.hasPartialMaterial());

    // The valid face numbers are 0 to 8, so -1 and 9 are the nearest values outside on either
    // side.
    for (std::int32_t bad : {-1, 9, 1000}) {
        QxSDivFaceCorners corners;
        // Filled beforehand, to show that a refused call leaves the caller's value alone.
        QxSDivFaceMaterial m{material, nullptr};
        EXPECT_FALSE(mesh.getFaceVertices(bad, corners)) << bad;
        EXPECT_TRUE(corners.corners.empty());
        EXPECT_FALSE(mesh.getFaceMaterial(bad, m));
        EXPECT_EQ(m.material, material);
        EXPECT_FALSE(
            mesh.setFaceTexCoordSets(bad, std::make_unique<std::unique_ptr<QxTexCoords>[]>(7)));
    }
    EXPECT_EQ(mesh.getVertexPosition(-1), nullptr);
    EXPECT_EQ(mesh.getVertexPosition(16), nullptr);
    ASSERT_NE(mesh.getVertexPosition(15), nullptr);
    EXPECT_EQ(*mesh.getVertexPosition(15), Qx3DPoint(3, 3, 0));

    QxSDivFaceCorners corners;
    ASSERT_TRUE(mesh.getFaceVertices(5, corners));
    ASSERT_EQ(corners.corners.size(), 4u);
    // Face 5 is x = 2, y = 1 with the vertices 6, 7, 11, 10, so corner 0 is (2, 1) and corner 2 is
    // (3, 2).
    EXPECT_EQ(*corners.corners[0], Qx3DPoint(2, 1, 0));
    EXPECT_EQ(*corners.corners[2], Qx3DPoint(3, 2, 0));
    EXPECT_EQ(corners.material.material, material);
    ASSERT_NE(corners.texCoords, nullptr); // an array of unmapped kinds
    EXPECT_EQ(corners.texCoords[2], nullptr);
    auto sets = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    sets[2] = std::make_unique<QxTexCoords>(4);
    // Noted before the move empties sets. Finding the same address later proves that the face took
    // over this very object and not a copy.
    const QxTexCoords* installed = sets[2].get();
    ASSERT_TRUE(mesh.setFaceTexCoordSets(5, std::move(sets)));
    // Asked for again, because the earlier answer describes the array that has just been replaced.
    ASSERT_TRUE(mesh.getFaceVertices(5, corners));
    EXPECT_EQ(corners.texCoords[2].get(), installed);

    mesh.clearPartialMaterials();
    EXPECT_FALSE(mesh.hasPartialMaterial());

    std::vector<std::int32_t> indices;
    std::vector<Qx3DPoint*> positions;
    // Face 0 is valid, but the bad number 9 makes the whole call fail with nothing collected.
    EXPECT_FALSE(mesh.collectSelectedFaceVertices({0, 9}, indices, positions));
    EXPECT_TRUE(indices.empty());
    ASSERT_TRUE(mesh.collectSelectedFaceVertices({4, 0}, indices, positions));
    // Face 4 has 5, 6, 10, 9 and face 0 has 0, 1, 5, 4. The shared vertex 5 appears once, and the
    // result is ascending whatever the order of the selection. Entry i of positions belongs to
    // entry i of indices.
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 4, 5, 6, 9, 10}));
    ASSERT_EQ(positions.size(), 7u);
    EXPECT_EQ(*positions[6], Qx3DPoint(2, 2, 0));

    std::vector<Qx3DPoint*> all;
    mesh.collectVertices(all);
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(all[7], mesh.getVertexPosition(7));
}

TEST(SDivSurfaceMesh, PlainCopyClearsFlagsSurfaceCopyKeepsThem) {
    QxSDivSurfaceMesh mesh(7);
    buildGrid(mesh);
    setCrease(mesh, 5, 6);
    mesh.vertices[5]->cusp = true;
    mesh.faces[4]->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    mesh.faces[4]->texCoords[0] = std::make_unique<QxTexCoords>(4);
    mesh.faces[4]->texCoords[0]->getU()[3] = 0.75f;

    // Counts half-edges, so one crease between two faces counts as 2, while a cusp counts as 1.
    const auto flags = [](const QxSDivMesh& m) {
        int creases = 0;
        int cusps = 0;
        for (const QxMeshEdge* e = m.firstEdge; e; e = e->listNext) {
            creases += QxSDivMesh::sdivEdge(e)->crease ? 1 : 0;
        }
        for (const QxMeshVertex* v = m.firstVertex; v; v = v->next) {
            cusps += QxSDivMesh::sdivVertex(v)->cusp ? 1 : 0;
        }
        return std::pair(creases, cusps);
    };
    EXPECT_EQ(flags(mesh), std::pair(2, 1));

    // The cast names the base-class copy explicitly; it keeps the faces but drops creases and
    // cusps.
    const QxSDivMesh plain(static_cast<const QxSDivMesh&>(mesh));
    EXPECT_EQ(flags(plain), std::pair(0, 0));
    EXPECT_EQ(plain.faceCount, 9);

    QxSDivSurfaceMesh copy(mesh);
    EXPECT_EQ(flags(copy), std::pair(2, 1));
    expectSoundTopology(copy);
    // No rebuildArrays call is made on the copy, so the copy constructor must have filled the
    // arrays.
    ASSERT_EQ(copy.faces.size(), 9u);
    ASSERT_EQ(copy.vertices.size(), 16u);
    EXPECT_TRUE(copy.vertices[5]->cusp);
    ASSERT_NE(copy.faces[4]->texCoords, nullptr);
    ASSERT_NE(copy.faces[4]->texCoords[0], nullptr);
    // Different objects with equal values: the copy owns its coordinates, and a later change to
    // one mesh doesn't reach the other.
    EXPECT_NE(copy.faces[4]->texCoords[0].get(), mesh.faces[4]->texCoords[0].get());
    EXPECT_FLOAT_EQ(copy.faces[4]->texCoords[0]->getU()[3], 0.75f);
    double box[6];
    copy.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_EQ(box[0], 3.0);
    EXPECT_EQ(box[3], 0.0);

    // copyFrom replaces the content and keeps the arrays in step.
    QxSDivSurfaceMesh target(7);
    // Gives the target 9 faces and 16 vertices first, so leftovers of the old content would show
    // in the counts of 6 and 8.
    buildGrid(target);
    QxSDivSurfaceMesh small(7);
    ASSERT_TRUE(buildMesh(small, cubePositions(), cubeFaces()));
    setCrease(small, 0, 1);
    target.copyFrom(small);
    EXPECT_EQ(target.faces.size(), 6u);
    EXPECT_EQ(target.vertices.size(), 8u);
    // The array must point at the new records; the right size alone wouldn't show that.
    EXPECT_EQ(target.faces[0], target.firstFace);
    EXPECT_EQ(flags(target), std::pair(2, 0));
    expectSoundTopology(target);
}

} // namespace
