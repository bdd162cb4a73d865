#include "figures/sdiv/QxSDivMesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using FaceSplitIndexLists = std::vector<std::vector<std::int32_t>>;

FaceSplitIndexLists faceCorners(const QxSDivMesh& mesh) {
    FaceSplitIndexLists lists;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> tex;
    std::vector<QxSDivFaceMaterial> materials;
    mesh.copyTopologyAndData(lists, counts, tex, materials);
    return lists;
}

void expectSoundTopology(const QxSDivMesh& mesh) {
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        ASSERT_EQ(e->next->prev, e);
        ASSERT_EQ(e->next->face, e->face);
        if (e->twin) {
            EXPECT_EQ(e->twin->twin, e);
            EXPECT_EQ(e->twin->origin, e->next->origin);
        }
    }
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        if (v->edge) {
            EXPECT_EQ(v->edge->origin, v);
        }
    }
}

QxSDivFaceTexCoords planar(const std::vector<Qx3DPoint>& p, const std::vector<std::int32_t>& c,
                           int kind) {
    auto array = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    auto t = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(c.size()));
    t->identifier = 5;
    for (std::size_t i = 0; i < c.size(); ++i) {
        t->getU()[i] = static_cast<float>(p[c[i]].x);
        t->getV()[i] = static_cast<float>(p[c[i]].y);
    }
    array[kind] = std::move(t);
    return array;
}

TEST(SDivFaceSplit, OneQuadBecomesFourQuadsAroundItsCentre) {
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x10});
    std::vector<QxSDivFaceTexCoords> tex;
    tex.push_back(planar(p, {0, 1, 2, 3}, 2));
    QxSDivMesh mesh(7);
    ASSERT_TRUE(mesh.build(p, {{0, 1, 2, 3}}, {4}, std::move(tex), {{material, nullptr}}));
    std::vector<std::int32_t> parents = {9}; // appended to
    mesh.splitFaces(parents);
    EXPECT_EQ(parents, (std::vector<std::int32_t>{9, 0, 0, 0, 0}));
    EXPECT_EQ(mesh.vertexCount, 9);
    EXPECT_EQ(mesh.faceCount, 4);
    EXPECT_EQ(mesh.edgeCount, 16);
    expectSoundTopology(mesh);
    // Midpoints 4..7 in edge order, the centre 8: corner, midpoint of the
    // edge leaving it, centre, midpoint of the edge arriving.
    EXPECT_EQ(faceCorners(mesh),
              (FaceSplitIndexLists{{0, 4, 8, 7}, {1, 5, 8, 4}, {2, 6, 8, 5}, {3, 7, 8, 6}}));
    std::vector<Qx3DPoint> positions;
    mesh.getVertexPositions(positions);
    EXPECT_EQ(positions[4], Qx3DPoint(1, 0, 0));
    EXPECT_EQ(positions[7], Qx3DPoint(0, 1, 0));
    EXPECT_EQ(positions[8], Qx3DPoint(1, 1, 0));
    // A planar mapping stays planar; unmapped kinds stay null; material kept.
    const auto lists = faceCorners(mesh);
    std::size_t i = 0;
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next, ++i) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        EXPECT_EQ(face->cornerCount, 4);
        EXPECT_EQ(face->material, material);
        ASSERT_TRUE(face->texCoords && face->texCoords[2]);
        EXPECT_FALSE(face->texCoords[0]);
        EXPECT_EQ(face->texCoords[2]->identifier, 5u);
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(face->texCoords[2]->getU()[c], float(positions[lists[i][c]].x));
            EXPECT_FLOAT_EQ(face->texCoords[2]->getV()[c], float(positions[lists[i][c]].y));
        }
    }
}

TEST(SDivFaceSplit, SharedEdgesShareMidpointsAndKeepTheirSharpness) {
    // A quad and a triangle sharing the edge 1-2, which is sharp.
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0.5, 0}};
    QxSDivMesh mesh(0);
    ASSERT_TRUE(mesh.build(p, {{0, 1, 2, 3}, {1, 4, 2}}, {4, 3}, {}, {}));
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        const bool shared = e->twin != nullptr;
        QxSDivMesh::sdivEdge(e)->crease = shared;
    }
    std::vector<std::int32_t> parents;
    mesh.splitFaces(parents);
    EXPECT_EQ(parents, (std::vector<std::int32_t>{0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(mesh.faceCount, 7);           // 4 + 3 corners
    EXPECT_EQ(mesh.vertexCount, 5 + 6 + 2); // 6 distinct edges, 2 centres
    expectSoundTopology(mesh);
    int sharp = 0;
    int twinned = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        const QxMeshVertex* a = e->origin;
        const QxMeshVertex* b = e->next->origin;
        const Qx3DPoint& pa = QxPolygonMesh::positionOf(a);
        const Qx3DPoint& pb = QxPolygonMesh::positionOf(b);
        // Halves of the shared edge lie on x = 1 between y = 0 and y = 1.
        const bool onShared = pa.x == 1.0 && pb.x == 1.0;
        EXPECT_EQ(QxSDivMesh::sdivEdge(e)->crease, onShared);
        sharp += onShared ? 1 : 0;
        twinned += e->twin ? 1 : 0;
    }
    EXPECT_EQ(sharp, 4); // two halves on each side
    // Spokes pair inside each face (2 per corner: 14), halves of the shared edge (4).
    EXPECT_EQ(twinned, 14 + 4);
}

TEST(SDivFaceSplit, TriangleBecomesThreeQuadsWithoutTextureData) {
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}};
    QxSDivMesh mesh(0);
    ASSERT_TRUE(mesh.build(p, {{0, 1, 2}}, {3}, {}, {}));
    std::vector<std::int32_t> parents;
    mesh.splitFaces(parents);
    EXPECT_EQ(parents, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(mesh.vertexCount, 7);
    EXPECT_EQ(faceCorners(mesh), (FaceSplitIndexLists{{0, 3, 6, 5}, {1, 4, 6, 3}, {2, 5, 6, 4}}));
    std::vector<Qx3DPoint> positions;
    mesh.getVertexPositions(positions);
    EXPECT_EQ(positions[6], Qx3DPoint(1, 1, 0));
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        EXPECT_FALSE(QxSDivMesh::sdivFace(f)->texCoords);
    }
    expectSoundTopology(mesh);
}

} // namespace
