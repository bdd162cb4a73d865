#include "figures/sdiv/QxLoopMasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <vector>

namespace {

using LoopMasksIndexLists = std::vector<std::vector<std::int32_t>>;
using Masks = std::vector<std::vector<QxLoopMaskEntry>>;

void buildTriangles(QxSDivMesh& mesh, const std::vector<Qx3DPoint>& p, const LoopMasksIndexLists& faces) {
    ASSERT_TRUE(mesh.build(p, faces, std::vector<std::int32_t>(faces.size(), 3), {}, {}));
}

std::map<std::int32_t, double> weights(const std::vector<QxLoopMaskEntry>& mask) {
    std::map<std::int32_t, double> w;
    for (const QxLoopMaskEntry& e : mask) {
        w[e.vertex] += e.weight;
    }
    return w;
}

void expectEveryMaskSumsToOne(const Masks& masks) {
    for (std::size_t i = 0; i < masks.size(); ++i) {
        double sum = 0.0;
        for (const QxLoopMaskEntry& e : masks[i]) {
            sum += e.weight;
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << "vertex " << i;
    }
}

// A flat 4 x 4 grid of squares, each cut into two triangles; vertex y * 5 + x.
void buildFlatGrid(QxSDivMesh& mesh) {
    std::vector<Qx3DPoint> p;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            p.push_back({double(x), double(y), 0.0});
        }
    }
    LoopMasksIndexLists faces;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int a = y * 5 + x;
            faces.push_back({a, a + 1, a + 6});
            faces.push_back({a, a + 6, a + 5});
        }
    }
    buildTriangles(mesh, p, faces);
}

TEST(LoopMasks, FlatGridInteriorBorderAndCorners) {
    QxSDivMesh mesh(0);
    buildFlatGrid(mesh);
    markLoopCreases(mesh, 0.5);
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        EXPECT_EQ(QxSDivMesh::sdivEdge(e)->crease, e->twin == nullptr);
    }
    Masks masks;
    computeLoopLimitMasks(mesh, masks);
    ASSERT_EQ(masks.size(), 25u);
    expectEveryMaskSumsToOne(masks);

    // Interior vertex 12 has valence 6: 1/12 for each neighbour, 1/2 for itself.
    const auto inner = weights(masks[12]);
    ASSERT_EQ(inner.size(), 7u);
    EXPECT_NEAR(inner.at(12), 0.5, 1e-12);
    for (const std::int32_t q : {6, 7, 11, 13, 17, 18}) {
        EXPECT_NEAR(inner.at(q), 1.0 / 12.0, 1e-12) << q;
    }
    EXPECT_DOUBLE_EQ(masks[12].back().weight, inner.at(12)); // the vertex itself comes last
    // The weights are those of 2 pi written 6.28318530717958, to the bit.
    const double w = std::cos(6.28318530717958 / 6.0);
    const double d = 0.625 - (2.0 * w + 3.0) * (2.0 * w + 3.0) * 0.015625;
    const double e = 3.0 * 6.0 / (8.0 * d);
    EXPECT_EQ(masks[12].front().weight, 1.0 / (6.0 + e));
    EXPECT_EQ(masks[12].back().weight, e / (6.0 + e));

    // Vertex 2 on the straight lower border: (1/6, 2/3, 1/6) with its border
    // neighbours, in that order.
    ASSERT_EQ(masks[2].size(), 3u);
    EXPECT_EQ(masks[2][1].vertex, 2);
    EXPECT_NEAR(masks[2][1].weight, 2.0 / 3.0, 1e-15);
    const auto border = weights(masks[2]);
    EXPECT_NEAR(border.at(1), 1.0 / 6.0, 1e-15);
    EXPECT_NEAR(border.at(3), 1.0 / 6.0, 1e-15);

    // The border turns by 90 degrees at the grid's corners: they stay put.
    for (const std::int32_t corner : {0, 4, 20, 24}) {
        ASSERT_EQ(masks[corner].size(), 1u) << corner;
        EXPECT_EQ(masks[corner][0].vertex, corner);
        EXPECT_EQ(masks[corner][0].weight, 1.0);
    }
    // With an angle above the turn the corners are crease vertices too.
    markLoopCreases(mesh, 2.0);
    masks.clear();
    computeLoopLimitMasks(mesh, masks);
    EXPECT_EQ(masks[0].size(), 3u);
    expectEveryMaskSumsToOne(masks);
}

// Regular octahedron: every face normal differs from its neighbours' by 70.5
// degrees (1.23 radians).
void buildOctahedron(QxSDivMesh& mesh, bool withUnusedVertex) {
    std::vector<Qx3DPoint> p = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    if (withUnusedVertex) {
        p.push_back({3, 3, 3});
    }
    const LoopMasksIndexLists faces = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                              {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    buildTriangles(mesh, p, faces);
}

TEST(LoopMasks, ClosedMeshSmoothBelowTheAngleCornersAbove) {
    struct Case {
        double angle;
        bool smooth;
    };
    for (const Case c : {Case{1.3, true}, Case{0.01, false}}) {
        QxSDivMesh mesh(0);
        buildOctahedron(mesh, true);
        markLoopCreases(mesh, c.angle);
        for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
            EXPECT_EQ(QxSDivMesh::sdivEdge(e)->crease, !c.smooth) << c.angle;
        }
        Masks masks;
        computeLoopLimitMasks(mesh, masks);
        ASSERT_EQ(masks.size(), 7u);
        expectEveryMaskSumsToOne(masks);
        for (int v = 0; v < 6; ++v) {
            if (c.smooth) {
                // Valence 4: beta = 5/8 - (3/8)^2, eps = 12 / (8 beta).
                const double beta = 5.0 / 8.0 - (3.0 / 8.0) * (3.0 / 8.0);
                const double eps = 12.0 / (8.0 * beta);
                ASSERT_EQ(masks[v].size(), 5u);
                EXPECT_NEAR(masks[v][0].weight, 1.0 / (4.0 + eps), 1e-12);
                EXPECT_NEAR(masks[v][4].weight, eps / (4.0 + eps), 1e-12);
            } else {
                // Four sharp edges meet at every vertex: a corner.
                ASSERT_EQ(masks[v].size(), 1u);
                EXPECT_EQ(masks[v][0].vertex, v);
            }
        }
        // A vertex no face uses keeps its place instead of dividing by zero.
        ASSERT_EQ(masks[6].size(), 1u);
        EXPECT_EQ(masks[6][0].vertex, 6);
        EXPECT_EQ(masks[6][0].weight, 1.0);
    }
}

} // namespace
