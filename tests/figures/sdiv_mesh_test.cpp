/*
 * Exercises the subdivision mesh at the level of single records: what a fresh record holds, how
 * the face and vertex arrays follow the linked lists, and what the attribute copies take over.
 * buildTwoQuads supplies a small open mesh with one shared edge, and texCoords supplies coordinate
 * sets whose values tell the corners apart. The arrays are only as current as the last
 * rebuildArrays call, so the test that edits the lists rebuilds before it reads them again.
 */
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Two quads sharing the edge 1-2: 0 1 2 3 and 1 4 5 2.
void buildTwoQuads(QxSDivMesh& mesh) {
    std::vector<QxMeshVertex*> vertices;
    for (int i = 0; i < 6; ++i) {
        QxMeshVertex* v = mesh.newVertex();
        QxPolygonMesh::positionOf(v) = Qx3DPoint(i % 3, i / 3, 0.0);
        vertices.push_back(v);
    }
    // The vertices lie in two rows of three (index 4 is at 1, 1, 0), so the quads are neighbouring
    // unit squares. They run 1->4 and 4->1 along their common side, in opposite directions as
    // twins need; the other six half-edges are boundary.
    const std::vector<std::vector<std::int32_t>> corners = {{0, 1, 4, 3}, {1, 2, 5, 4}};
    std::vector<QxMeshFace*> faces = {mesh.newFace(), mesh.newFace()};
    // A failed assertion leaves only this helper, so the calling test would carry on with an
    // unfinished mesh.
    ASSERT_TRUE(buildMeshTopology(mesh, vertices, corners, {4, 4}, faces));
    for (QxMeshFace* f = mesh.firstFace; f != nullptr; f = f->next) {
        QxSDivMesh::sdivFace(f)->cornerCount = 4;
    }
}

// U rises and V falls from the base, so a swapped array or a shifted corner shows: base 10 gives U
// 10, 11, ... and V -10, -11, ...
std::unique_ptr<QxTexCoords> texCoords(std::uint64_t id, int length, float base) {
    auto t = std::make_unique<QxTexCoords>(length);
    t->identifier = id;
    for (int i = 0; i < length; ++i) {
        t->getU()[i] = base + static_cast<float>(i);
        t->getV()[i] = -base - static_cast<float>(i);
    }
    return t;
}

TEST(SDivMesh, FreshShapeAndFactoryRecordsAreEmpty) {
    QxSDivSurfaceMesh mesh(7);
    EXPECT_EQ(mesh.textureKindCount, 7);
    EXPECT_EQ(mesh.faceCount, 0);
    EXPECT_EQ(mesh.firstFace, nullptr);
    EXPECT_TRUE(mesh.faces.empty());
    EXPECT_TRUE(mesh.vertices.empty());

    // No topology takes these records, so each unique_ptr frees its own. The dynamic_cast proves
    // that the factory makes the subdivision record type behind the base pointer.
    std::unique_ptr<QxMeshVertex> v(mesh.newVertex());
    auto* sv = dynamic_cast<QxSDivVertex*>(v.get());
    ASSERT_NE(sv, nullptr);
    EXPECT_EQ(sv->position, Qx3DPoint());
    EXPECT_FALSE(sv->cusp);
    EXPECT_EQ(sv->edge, nullptr);
    std::unique_ptr<QxMeshEdge> e(mesh.newEdge());
    auto* se = dynamic_cast<QxSDivEdge*>(e.get());
    ASSERT_NE(se, nullptr);
    EXPECT_FALSE(se->crease);
    EXPECT_EQ(se->twin, nullptr);
    std::unique_ptr<QxMeshFace> f(mesh.newFace());
    auto* sf = dynamic_cast<QxSDivFace*>(f.get());
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(sf->texCoords, nullptr);
    EXPECT_EQ(sf->cornerCount, 0);
    EXPECT_EQ(sf->material, nullptr);
    EXPECT_EQ(sf->texture, nullptr);
}

TEST(SDivMesh, RebuildArraysFollowsTheListsAndClearsBoundaryCreases) {
    QxSDivSurfaceMesh mesh(7);
    buildTwoQuads(mesh);
    // All eight half-edges start creased; the rebuild has to clear the six without a twin and
    // leave the shared pair.
    for (QxMeshEdge* e = mesh.firstEdge; e != nullptr; e = e->listNext) {
        QxSDivMesh::sdivEdge(e)->crease = true;
    }
    mesh.rebuildArrays();
    ASSERT_EQ(mesh.faces.size(), static_cast<std::size_t>(mesh.faceCount));
    ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(mesh.vertexCount));
    std::size_t i = 0;
    for (QxMeshFace* f = mesh.firstFace; f != nullptr; f = f->next, ++i) {
        EXPECT_EQ(mesh.faces[i], f);
    }
    i = 0;
    for (QxMeshVertex* v = mesh.firstVertex; v != nullptr; v = v->next, ++i) {
        EXPECT_EQ(mesh.vertices[i], v);
    }
    int creased = 0;
    for (QxMeshEdge* e = mesh.firstEdge; e != nullptr; e = e->listNext) {
        const bool crease = QxSDivMesh::sdivEdge(e)->crease;
        EXPECT_EQ(crease, e->twin != nullptr);
        creased += crease ? 1 : 0;
    }
    EXPECT_EQ(creased, 2); // the shared edge, both halves

    // After a change of the lists the arrays follow again.
    QxMeshFace* last = mesh.lastFace;
    // Unlinking comes before the delete, or the list would still lead to the freed face. The faces
    // array keeps the stale pointer until the rebuild.
    mesh.unlinkFace(last);
    delete last;
    mesh.rebuildArrays();
    EXPECT_EQ(mesh.faces.size(), 1u);
    EXPECT_EQ(mesh.faces[0], mesh.firstFace);
}

TEST(SDivMesh, AttributeCopiesAreDeepAndBoundedByTheCornerCount) {
    QxSDivMesh mesh(7);
    buildTwoQuads(mesh);
    auto* src = QxSDivMesh::sdivFace(mesh.firstFace);
    auto* dst = QxSDivMesh::sdivFace(mesh.lastFace);
    src->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    // Six entries against four corners: the copy is cut to length 4, and its last U is 1 + 3 = 4.
    src->texCoords[0] = texCoords(11, 6, 1.0f); // longer than the corner count
    src->texCoords[3] = texCoords(33, 4, 10.0f);
    // Made-up addresses, only compared here, so the copy has to pass them on as plain pointers.
    src->material = reinterpret_cast<QxMaterial*>(0x1000);
    src->texture = reinterpret_cast<QxTexture*>(0x2000);
    dst->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    dst->texCoords[6] = texCoords(66, 4, 0.0f); // replaced by the copy
    dst->cornerCount = 9;

    mesh.copyFaceAttributes(src, dst);
    ASSERT_NE(dst->texCoords, nullptr);
    EXPECT_EQ(dst->cornerCount, 4);
    EXPECT_EQ(dst->material, src->material);
    EXPECT_EQ(dst->texture, src->texture);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(dst->texCoords[k] == nullptr, src->texCoords[k] == nullptr) << k;
    }
    ASSERT_NE(dst->texCoords[0], nullptr);
    EXPECT_NE(dst->texCoords[0].get(), src->texCoords[0].get());
    EXPECT_EQ(dst->texCoords[0]->identifier, 11u);
    EXPECT_EQ(dst->texCoords[0]->getLength(), 4);
    EXPECT_FLOAT_EQ(dst->texCoords[0]->getU()[3], 4.0f);
    EXPECT_FLOAT_EQ(dst->texCoords[3]->getV()[0], -10.0f);
    // Writing to the source after the copy shows that the two faces share no coordinate array.
    src->texCoords[3]->getU()[0] = 99.0f;
    EXPECT_FLOAT_EQ(dst->texCoords[3]->getU()[0], 10.0f);

    // A source without coordinates leaves the destination without any.
    auto* bare = static_cast<QxSDivFace*>(mesh.newFace());
    mesh.copyFaceAttributes(bare, dst);
    EXPECT_EQ(dst->texCoords, nullptr);
    EXPECT_EQ(dst->material, nullptr);
    // This face was never linked into the mesh, so the test has to free it.
    delete bare;

    auto* a = QxSDivMesh::sdivVertex(mesh.firstVertex);
    auto* b = QxSDivMesh::sdivVertex(mesh.lastVertex);
    a->cusp = true;
    mesh.copyVertexAttributes(a, b);
    EXPECT_TRUE(b->cusp);
    EXPECT_EQ(b->position, a->position);
    EXPECT_EQ(b->next, nullptr); // links stay
    // The copy above made both positions equal, so b moves first to show that assignPosition
    // writes into a from its argument.
    b->position = Qx3DPoint(5, 6, 7);
    a->assignPosition(*b);
    EXPECT_EQ(a->position, Qx3DPoint(5, 6, 7));

    auto* e1 = QxSDivMesh::sdivEdge(mesh.firstEdge);
    auto* e2 = QxSDivMesh::sdivEdge(mesh.lastEdge);
    e1->crease = true;
    mesh.copyEdgeAttributes(e1, e2);
    EXPECT_TRUE(e2->crease);
    // The mesh's destructor frees the remaining coordinates (checked by the
    // leak sanitizer).
}

} // namespace
