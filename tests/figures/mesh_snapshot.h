#pragma once
// A triangle mesh's vertices, face corners and edge count, taken to check that
// an edit and its undo (or a refused edit) leave the mesh exactly as it was.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct MeshSnapshot {
    std::vector<Qx3DPoint> vertices;
    std::vector<std::int32_t> c0, c1, c2;
    int edges = 0;
};

inline MeshSnapshot meshSnapshot(const QxTriangleMesh& mesh) {
    MeshSnapshot s;
    for (const auto& v : mesh.getVertices())
        s.vertices.emplace_back(v->x, v->y, v->z);
    mesh.getFaceCorners(s.c0, s.c1, s.c2);
    s.edges = mesh.getEdgeCount();
    return s;
}

// Every vertex equal to the bit, the same corners and the same edge count.
inline void expectSameMesh(const MeshSnapshot& a, const MeshSnapshot& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        EXPECT_TRUE(a.vertices[i] == b.vertices[i]) << i;
    EXPECT_EQ(a.c0, b.c0);
    EXPECT_EQ(a.c1, b.c1);
    EXPECT_EQ(a.c2, b.c2);
    EXPECT_EQ(a.edges, b.edges);
}
