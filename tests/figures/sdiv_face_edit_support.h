#pragma once
// Grids and lookups shared by the tests of the face and edge edits of
// subdivision control meshes.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sdivedit {

// An nx x ny grid of unit quads in the plane z = 0: vertex y * (nx + 1) + x,
// face y * nx + x, every face counter-clockwise seen from +z.
inline void buildGrid(QxSDivSurfaceMesh& mesh, int nx, int ny) {
    std::vector<Qx3DPoint> p;
    for (int y = 0; y <= ny; ++y) {
        for (int x = 0; x <= nx; ++x) {
            p.emplace_back(x, y, 0);
        }
    }
    sdivtest::IndexLists faces;
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const int a = y * (nx + 1) + x;
            faces.push_back({a, a + 1, a + nx + 2, a + nx + 1});
        }
    }
    ASSERT_TRUE(sdivtest::buildMesh(mesh, p, faces));
    mesh.rebuildArrays();
}

inline void buildCube(QxSDivSurfaceMesh& mesh) {
    ASSERT_TRUE(sdivtest::buildMesh(mesh, sdivtest::cubePositions(), sdivtest::cubeFaces()));
    mesh.rebuildArrays();
}

// The list position of the half-edge from vertex a to vertex b; -1 if none.
inline std::int32_t edgePosition(QxSDivMesh& mesh, int a, int b) {
    const QxMeshEdge* wanted = sdivtest::findEdge(mesh, a, b);
    std::int32_t k = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext, ++k) {
        if (e == wanted) {
            return k;
        }
    }
    return -1;
}

inline int boundaryEdgeCount(const QxSDivMesh& mesh) {
    int n = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        n += e->twin ? 0 : 1;
    }
    return n;
}

inline int creasedEdgeCount(const QxSDivMesh& mesh) {
    int n = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        n += QxSDivMesh::sdivEdge(e)->crease ? 1 : 0;
    }
    return n;
}

// How many vertices of the mesh lie at p.
inline int verticesAt(const QxSDivMesh& mesh, const Qx3DPoint& p) {
    int n = 0;
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        n += QxPolygonMesh::positionOf(v).equals(p, 1e-12) ? 1 : 0;
    }
    return n;
}

// Corner positions of every face in face-list order.
inline std::vector<std::vector<Qx3DPoint>> faceCorners(const QxSDivMesh& mesh) {
    std::vector<std::vector<Qx3DPoint>> out;
    for (QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        std::vector<QxMeshVertex*> corners;
        collectFaceVertices(corners, f);
        out.emplace_back();
        for (const QxMeshVertex* v : corners) {
            out.back().push_back(QxPolygonMesh::positionOf(v));
        }
    }
    return out;
}

// The arrays match the lists and every record is soundly linked.
inline void expectSoundControlMesh(const QxSDivSurfaceMesh& mesh) {
    sdivtest::expectSoundTopology(mesh);
    EXPECT_EQ(mesh.faces.size(), static_cast<std::size_t>(mesh.faceCount));
    EXPECT_EQ(mesh.vertices.size(), static_cast<std::size_t>(mesh.vertexCount));
    std::vector<const QxMeshVertex*> listed;
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        listed.push_back(v);
    }
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), e->origin), listed.end())
            << "edge origin outside the vertex list";
    }
}

} // namespace sdivedit
