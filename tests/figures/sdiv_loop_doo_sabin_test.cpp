// The Loop and Doo-Sabin steps of subdivision meshes and the step function
// of the triangle-mesh rounding.
#include "figures/trimesh/QxMeshRounding.h"
#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivSubdivisionSteps.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace sdivtest;

int creasedHalfEdges(const QxSDivMesh& mesh) {
    int n = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        n += QxSDivMesh::sdivEdge(e)->crease ? 1 : 0;
    }
    return n;
}

TEST(SDivLoopStep, WholeClosedSelectionMarksNoCrease) {
    QxSDivMesh mesh(0);
    ASSERT_TRUE(buildMesh(mesh, octahedronPositions(), octahedronFaces()));
    std::vector<bool> selection(8, true);
    mesh.loopSubdivideSelection(selection);
    EXPECT_EQ(mesh.faceCount, 32);
    EXPECT_EQ(mesh.vertexCount, 6 + 12);
    expectSoundTopology(mesh);
    EXPECT_EQ(creasedHalfEdges(mesh), 0);
    EXPECT_EQ(selection, std::vector<bool>(32, true));
    // Valence 4: beta = (5/8 - (3/8 + cos(pi/2)/4)^2) / 4; the neighbours sum to 0.
    const double beta = (0.625 - 0.375 * 0.375) / 4.0;
    EXPECT_TRUE(vertexAt(mesh, 0)->position.equals({1.0 - 4.0 * beta, 0, 0}, 1e-12));
    // Edge 0-2: 3/8 (a + b) + 1/8 of the opposite corners 4 and 5.
    int found = 0;
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        found += QxPolygonMesh::positionOf(v).equals({0.375, 0.375, 0}, 1e-12) ? 1 : 0;
    }
    EXPECT_EQ(found, 1);
}

TEST(SDivLoopStep, OneSelectedTriangleCreasesItsBorder) {
    QxSDivMesh mesh(0);
    ASSERT_TRUE(buildMesh(mesh, octahedronPositions(), octahedronFaces()));
    std::vector<bool> selection = {true}; // face 0 = (0, 2, 4); the rest read as cleared
    mesh.loopSubdivideSelection(selection);
    expectSoundTopology(mesh);
    // Three edges, both half-edges, each split in two.
    EXPECT_EQ(creasedHalfEdges(mesh), 12);
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (QxSDivMesh::sdivEdge(e)->crease) {
            EXPECT_TRUE(QxSDivMesh::sdivEdge(e->twin)->crease);
        }
    }
    ASSERT_EQ(selection.size(), 32u);
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(selection[i], i < 4) << i;
    }
    // Vertex 0 lies on the border with two crease edges, to 2 and to 4.
    const Qx3DPoint expected =
        (Qx3DPoint(1, 0, 0) * 6.0 + Qx3DPoint(0, 1, 0) + Qx3DPoint(0, 0, 1)) * 0.125;
    EXPECT_TRUE(vertexAt(mesh, 0)->position.equals(expected, 1e-12));
    // Face 0's children: corner triangles (c_k, e_k, e_k-1), then the centre.
    const QxMeshFace* f = mesh.firstFace;
    EXPECT_EQ(f->edge->origin, vertexAt(mesh, 0));
    for (int i = 0; i < 3; ++i) {
        f = f->next;
    }
    EXPECT_EQ(QxSDivMesh::sdivFace(f)->cornerCount, 3);
    EXPECT_TRUE(QxPolygonMesh::positionOf(f->edge->origin).equals({0.5, 0.5, 0}, 1e-12));
}

TEST(SDivLoopStep, TextureCoordinatesOfChildren) {
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<QxSDivFaceTexCoords> sets;
    sets.push_back(std::make_unique<std::unique_ptr<QxTexCoords>[]>(7));
    auto uv = std::make_unique<QxTexCoords>(3);
    uv->identifier = 9;
    const float us[3] = {0, 1, 0};
    const float vs[3] = {0, 0, 1};
    std::copy(us, us + 3, uv->getU());
    std::copy(vs, vs + 3, uv->getV());
    sets[0][1] = std::move(uv);
    QxSDivMesh mesh(7);
    ASSERT_TRUE(mesh.build(p, {{0, 1, 2}}, {3}, std::move(sets), {}));
    std::vector<bool> selection;
    mesh.loopSubdivideSelection(selection);
    ASSERT_EQ(mesh.faceCount, 4);
    EXPECT_EQ(selection, std::vector<bool>(4, false));
    // Every child maps kind 1 only, and each corner's (u, v) equals its position.
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        ASSERT_NE(face->texCoords, nullptr);
        EXPECT_EQ(face->texCoords[0], nullptr);
        const QxTexCoords* t = face->texCoords[1].get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->identifier, 9u);
        const QxMeshEdge* e = f->edge;
        for (int c = 0; c < 3; ++c, e = e->next) {
            // The boundary is sharp and every corner fixed (three sharp half-edges at
            // each old vertex), so positions stay on the plane triangle's points.
            const Qx3DPoint& q = QxPolygonMesh::positionOf(e->origin);
            EXPECT_FLOAT_EQ(t->getU()[c], static_cast<float>(q.x));
            EXPECT_FLOAT_EQ(t->getV()[c], static_cast<float>(q.y));
        }
    }
}

TEST(SDivDooSabinStep, ClosedCube) {
    QxSDivMesh cube(7);
    ASSERT_TRUE(buildMesh(cube, cubePositions(), cubeFaces()));
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x80});
    std::vector<const QxMeshFace*> kept;
    for (QxMeshFace* f = cube.firstFace; f; f = f->next) {
        QxSDivMesh::sdivFace(f)->material = material;
        QxSDivMesh::sdivFace(f)->texCoords[0] = std::make_unique<QxTexCoords>(4);
        kept.push_back(f);
    }
    cube.dooSabinSubdivide();
    EXPECT_EQ(cube.faceCount, 26);
    EXPECT_EQ(cube.vertexCount, 24);
    expectSoundTopology(cube);
    int quads = 0;
    int triangles = 0;
    int i = 0;
    for (const QxMeshFace* f = cube.firstFace; f; f = f->next, ++i) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        ASSERT_NE(face->texCoords, nullptr);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(face->texCoords[k], nullptr);
        }
        if (i < 6) {
            EXPECT_EQ(f, kept[i]);               // the face faces keep their records ...
            EXPECT_EQ(face->material, material); // ... and their partial material
        } else {
            EXPECT_EQ(face->material, nullptr);
        }
        quads += face->cornerCount == 4 ? 1 : 0;
        triangles += face->cornerCount == 3 ? 1 : 0;
    }
    EXPECT_EQ(quads, 18);
    EXPECT_EQ(triangles, 8);
    for (const QxMeshEdge* e = cube.firstEdge; e; e = e->listNext) {
        EXPECT_NE(e->twin, nullptr);
    }
    // Corner point of a quad corner: (9 w + 3 p + 3 q + x) / 16; at w = (1, 1, 1)
    // on the face z = 1 that is (1/2, 1/2, 1).
    for (const QxMeshVertex* v = cube.firstVertex; v; v = v->next) {
        const Qx3DPoint& q = QxPolygonMesh::positionOf(v);
        std::vector<double> sizes = {std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)};
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, (std::vector<double>{0.5, 0.5, 1.0}));
    }
}

TEST(SDivDooSabinStep, SingleQuadGetsBoundaryPoints) {
    QxSDivMesh quad(0);
    const std::vector<Qx3DPoint> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    ASSERT_TRUE(buildMesh(quad, square, {{0, 1, 2, 3}}));
    quad.dooSabinSubdivide();
    // One face quad, four edge quads, four corner triangles.
    EXPECT_EQ(quad.faceCount, 9);
    EXPECT_EQ(quad.vertexCount, 4 + 8);
    expectSoundTopology(quad);
    int boundary = 0;
    for (const QxMeshEdge* e = quad.firstEdge; e; e = e->listNext) {
        boundary += e->twin ? 0 : 1;
    }
    EXPECT_EQ(boundary, 8); // an octagon: the old outline with its corners cut off
    int onOutline = 0;
    for (const QxMeshVertex* v = quad.firstVertex; v; v = v->next) {
        const Qx3DPoint& q = QxPolygonMesh::positionOf(v);
        onOutline += (q.x == 0 || q.x == 4 || q.y == 0 || q.y == 4) ? 1 : 0;
    }
    EXPECT_EQ(onOutline, 8);
}

struct RoundingCase {
    int kind;
    std::size_t triangles; // octahedron after one step
};

TEST(SDivSubdivisionSteps, RoundingRunsTheRealStepOfEachKind) {
    // Catmull-Clark: 24 quads; Doo-Sabin: 8 triangles, 12 edge quads and 6
    // vertex quads; Loop: 32 triangles.
    const RoundingCase cases[] = {{0, 48}, {1, 8 + 24 + 12}, {2, 32}, {7, 8}};
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(c.kind);
        QxRoundingMeshData d;
        d.positions = octahedronPositions();
        for (const auto& f : octahedronFaces()) {
            d.triangles.push_back({f[0], f[1], f[2]});
        }
        ASSERT_TRUE(roundTriangleMeshData(d, {}, c.kind, 1, true, 10.0, runSubdivisionStep));
        EXPECT_EQ(d.triangles.size(), c.triangles);
        // Rounding pulls the corners of the octahedron inwards.
        double farthest = 0.0;
        for (const Qx3DPoint& p : d.positions) {
            farthest = std::max(farthest, p.length());
        }
        if (c.kind != 7) {
            EXPECT_LT(farthest, 1.0);
        }
    }
}

} // namespace
