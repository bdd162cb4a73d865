#pragma once
// Meshes several mesh-edit tests start from: a unit cube, a flat grid and an
// octahedron, built from the shared point and corner lists.

#include "figures/trimesh/QxTriangleMesh.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mesh_test {

inline const std::vector<Qx3DPoint> cubePoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                                  {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
inline const std::vector<Tri> cubeTris = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                          {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                          {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};

// Takes ownership of the mesh after zeroing every face, edge and vertex tag.
inline std::unique_ptr<QxTriangleMesh> withClearTags(QxTriangleMesh* mesh) {
    for (const auto& f : mesh->getFaces()) {
        f->tag = 0;
    }
    for (const auto& e : mesh->getEdges()) {
        e->tag = 0;
    }
    for (const auto& v : mesh->getVertices()) {
        v->tag = 0;
    }
    return std::unique_ptr<QxTriangleMesh>(mesh);
}

inline void expectTagsClear(const QxTriangleMesh& mesh) {
    for (const auto& f : mesh.getFaces())
        EXPECT_EQ(f->tag, 0);
    for (const auto& e : mesh.getEdges())
        EXPECT_EQ(e->tag, 0);
    for (const auto& v : mesh.getVertices())
        EXPECT_EQ(v->tag, 0);
}

// An m x m grid of unit squares in the plane z = 0, each cut along the
// diagonal from its lower-left corner.
inline QxTriangleMeshShape* makeGridShape(int m) {
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= m; ++j) {
        for (int i = 0; i <= m; ++i) {
            points.emplace_back(i, j, 0);
        }
    }
    std::vector<Tri> tris;
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < m; ++i) {
            const int a = j * (m + 1) + i;
            tris.push_back({a, a + 1, a + m + 2});
            tris.push_back({a, a + m + 2, a + m + 1});
        }
    }
    return makeMesh(points, tris);
}

// The grid above as an owned mesh, its tags as the mesh was built.
inline std::unique_ptr<QxTriangleMesh> makeGridMesh(int m) {
    return std::unique_ptr<QxTriangleMesh>(makeGridShape(m));
}

// The grid above with its tags cleared.
inline std::unique_ptr<QxTriangleMesh> makeClearGrid(int m) {
    return withClearTags(makeGridShape(m));
}

// The octahedron with vertices on the axes at distance 1, its tags cleared.
inline std::unique_ptr<QxTriangleMesh> makeClearOctahedron() {
    const std::vector<Qx3DPoint> points = {{1, 0, 0},  {0, 1, 0}, {-1, 0, 0},
                                           {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const std::vector<Tri> tris = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4},
                                   {1, 0, 5}, {2, 1, 5}, {3, 2, 5}, {0, 3, 5}};
    return withClearTags(makeMesh(points, tris));
}

// The same octahedron with its vertices in another order and its tags as the
// mesh was built.
inline std::unique_ptr<QxTriangleMesh> makeOctahedron() {
    return std::unique_ptr<QxTriangleMesh>(makeMesh(
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
        {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}}));
}

} // namespace mesh_test
