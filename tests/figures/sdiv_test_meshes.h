#pragma once
// Small control meshes and a topology check shared by the subdivision-step tests.

#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace sdivtest {

using IndexLists = std::vector<std::vector<std::int32_t>>;

inline std::vector<std::int32_t> countsOf(const IndexLists& lists) {
    std::vector<std::int32_t> counts;
    for (const auto& l : lists) {
        counts.push_back(static_cast<std::int32_t>(l.size()));
    }
    return counts;
}

inline bool buildMesh(QxSDivMesh& mesh, const std::vector<Qx3DPoint>& positions,
                      const IndexLists& lists) {
    return mesh.build(positions, lists, countsOf(lists), {}, {});
}

// A surface mesh built from the lists, with its arrays.
inline std::unique_ptr<QxSDivSurfaceMesh> makeSurfaceMesh(const std::vector<Qx3DPoint>& positions,
                                                          const IndexLists& lists) {
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    EXPECT_TRUE(buildMesh(*mesh, positions, lists));
    mesh->rebuildArrays();
    return mesh;
}

// The cube [-1, 1]^3, faces pointing outwards.
inline const std::vector<Qx3DPoint>& cubePositions() {
    static const std::vector<Qx3DPoint> p = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    return p;
}

inline const IndexLists& cubeFaces() {
    static const IndexLists f = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    return f;
}

inline const std::vector<Qx3DPoint>& octahedronPositions() {
    static const std::vector<Qx3DPoint> p = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                             {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    return p;
}

inline const IndexLists& octahedronFaces() {
    static const IndexLists f = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                 {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    return f;
}

// The half-edge of the mesh from a to b (vertex-list numbers), or null.
inline QxMeshEdge* findEdge(QxSDivMesh& mesh, int a, int b) {
    std::vector<QxMeshVertex*> v;
    for (QxMeshVertex* x = mesh.firstVertex; x; x = x->next) {
        v.push_back(x);
    }
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (e->origin == v[a] && e->next->origin == v[b]) {
            return e;
        }
    }
    return nullptr;
}

inline void setCrease(QxSDivMesh& mesh, int a, int b) {
    QxMeshEdge* e = findEdge(mesh, a, b);
    ASSERT_NE(e, nullptr);
    QxSDivMesh::sdivEdge(e)->crease = true;
    if (e->twin) {
        QxSDivMesh::sdivEdge(e->twin)->crease = true;
    }
}

inline QxSDivVertex* vertexAt(QxSDivMesh& mesh, int index) {
    QxMeshVertex* v = mesh.firstVertex;
    for (int i = 0; i < index && v; ++i) {
        v = v->next;
    }
    return QxSDivMesh::sdivVertex(v);
}

// Links, counts and orientation of a half-edge mesh; every face cycle has
// cornerCount edges and twins run opposite ways.
inline void expectSoundTopology(const QxSDivMesh& mesh) {
    int vertices = 0;
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next, ++vertices) {
        if (v->edge) {
            EXPECT_EQ(v->edge->origin, v);
        }
        EXPECT_EQ(v->scratch, nullptr);
    }
    EXPECT_EQ(vertices, mesh.vertexCount);
    int edges = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext, ++edges) {
        ASSERT_NE(e->next, nullptr);
        ASSERT_NE(e->face, nullptr);
        EXPECT_EQ(e->next->prev, e);
        EXPECT_EQ(e->next->face, e->face);
        if (e->twin) {
            EXPECT_EQ(e->twin->twin, e);
            EXPECT_EQ(e->twin->origin, e->next->origin);
            EXPECT_EQ(e->twin->next->origin, e->origin);
        }
    }
    EXPECT_EQ(edges, mesh.edgeCount);
    int faces = 0;
    int corners = 0;
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next, ++faces) {
        ASSERT_NE(f->edge, nullptr);
        EXPECT_EQ(f->scratch, nullptr);
        int n = 0;
        const QxMeshEdge* h = f->edge;
        do {
            EXPECT_EQ(h->face, f);
            ++n;
            h = h->next;
        } while (h != f->edge && n <= edges);
        EXPECT_EQ(n, QxSDivMesh::sdivFace(f)->cornerCount);
        corners += n;
    }
    EXPECT_EQ(faces, mesh.faceCount);
    EXPECT_EQ(corners, edges);
}

// A flat grid of columns x rows unit quads in the plane z, facing +z: vertex
// (i, j) is number j * (columns + 1) + i at (i, j, z), face (i, j) is number
// j * columns + i with corners (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1).
inline bool buildFlatGrid(QxSDivMesh& mesh, int columns, int rows, double z = 0.0) {
    std::vector<Qx3DPoint> positions;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            positions.emplace_back(i, j, z);
        }
    }
    IndexLists faces;
    const auto at = [columns](int i, int j) { return j * (columns + 1) + i; };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return buildMesh(mesh, positions, faces);
}

// The number of edges without a twin: the mesh's border edges.
inline int countTwinless(const QxSDivMesh& mesh) {
    int n = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        n += e->twin ? 0 : 1;
    }
    return n;
}

} // namespace sdivtest
