/*
 * Checks the lightweight references to vertices and faces of a subdivision mesh. A handle is made
 * from an index into the mesh's arrays but holds the record itself, and from it the tests reach
 * neighbours, corners and surrounding faces. The index is kept only as a remembered search result,
 * so it has to be looked up again after the arrays change. The tests share one strip of three
 * quads, whose arrays must be built before the first handle is made.
 */
#include "figures/sdiv/QxSDivElementRefs.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace sdivtest;

// Three quads in a row: 0 1 5 4, 1 2 6 5, 2 3 7 6.
class SDivElementRefs : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<Qx3DPoint> p;
        for (int i = 0; i < 8; ++i) {
            // Integer division gives the row: i = 5 becomes (1, 1), right above vertex 1.
            p.emplace_back(i % 4, i / 4, 0.0);
        }
        ASSERT_TRUE(buildMesh(mesh, p, {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}}));
        // The handles look their records up in these arrays, so they must be filled first.
        mesh.rebuildArrays();
    }
    QxSDivSurfaceMesh mesh{0};
};

TEST_F(SDivElementRefs, HandlesExistOnlyInsideTheArrays) {
    EXPECT_EQ(makeSDivVertexHandle(8, mesh), nullptr);
    EXPECT_EQ(makeSDivVertexHandle(-1, mesh), nullptr);
    auto last = makeSDivVertexHandle(7, mesh);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->vertex, mesh.vertices.back());

    EXPECT_EQ(makeSDivFaceHandle(3, mesh), nullptr);
    EXPECT_EQ(makeSDivFaceHandle(-1, mesh), nullptr);
    auto face = makeSDivFaceHandle(2, mesh);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->face, mesh.faces[2]);
    // A new handle does not remember the index it was made from; -1 stands until getIndex has
    // searched.
    EXPECT_EQ(face->index, -1);
}

TEST_F(SDivElementRefs, NeighboursCountEdgesFromTheFacesEdge) {
    auto middle = makeSDivFaceHandle(1, mesh); // 1 2 6 5
    // k = 0: 1->2 boundary; 1: 2->6 shared with face 2; 2: 6->5 boundary; 3: 5->1 face 0.
    const std::vector<QxSDivFace*> expected = {nullptr, mesh.faces[2], nullptr, mesh.faces[0]};
    for (int k = 0; k < 4; ++k) {
        auto n = middle->getNeighbour(k);
        if (expected[static_cast<std::size_t>(k)] == nullptr) {
            EXPECT_EQ(n, nullptr) << "edge " << k;
        } else {
            ASSERT_NE(n, nullptr) << "edge " << k;
            EXPECT_EQ(n->face, expected[static_cast<std::size_t>(k)]);
            EXPECT_EQ(n->index, -1);
        }
    }
}

TEST_F(SDivElementRefs, CornersAndFacesAroundAVertex) {
    auto face = makeSDivFaceHandle(1, mesh);
    // The one empty entry must be replaced, not kept in front, so the size has to be 4 and not 5.
    std::vector<std::unique_ptr<QxSDivVertexRef>> corners(1);
    face->collectVertices(corners);
    ASSERT_EQ(corners.size(), 4u);
    const int order[] = {1, 2, 6, 5};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(corners[static_cast<std::size_t>(k)]->vertex, mesh.vertices[order[k]]);
    }

    std::vector<std::unique_ptr<QxSDivFaceRef>> faces(3);
    corners[1]->collectFaces(faces); // vertex 2: faces 1 and 2
    ASSERT_EQ(faces.size(), 2u);
    std::vector<QxSDivFace*> got = {faces[0]->face, faces[1]->face};
    // Either order round the vertex is accepted.
    EXPECT_TRUE((got == std::vector<QxSDivFace*>{mesh.faces[1], mesh.faces[2]}) ||
                (got == std::vector<QxSDivFace*>{mesh.faces[2], mesh.faces[1]}));
    EXPECT_EQ(faces[0]->index, -1);
}

TEST_F(SDivElementRefs, ReferencesSurviveArrayRebuildsAndIndexIsSearchedAgain) {
    auto ref = makeSDivFaceHandle(2, mesh);
    auto vertex = makeSDivVertexHandle(3, mesh);
    QxSDivFace* record = ref->face;
    EXPECT_EQ(ref->getIndex(mesh.faces), 2);
    EXPECT_EQ(ref->index, 2);

    // The first face moves to the end of the list: the referenced face is now number 1.
    QxMeshFace* first = mesh.firstFace;
    // Relinking changes only the list; the arrays follow with rebuildArrays.
    mesh.unlinkFace(first);
    mesh.appendFace(first);
    mesh.rebuildArrays();
    EXPECT_EQ(ref->face, record);
    // The remembered 2 now belongs to the moved face, so returning it unchecked would be wrong.
    EXPECT_EQ(ref->getIndex(mesh.faces), 1);
    EXPECT_EQ(vertex->vertex, mesh.vertices[3]);

    std::vector<QxSDivFace*> without = {mesh.faces[0], mesh.faces[2]};
    EXPECT_EQ(ref->getIndex(without), -1);
    // A failed search must not spoil the reference for the next array.
    EXPECT_EQ(ref->getIndex(mesh.faces), 1);
}

} // namespace
