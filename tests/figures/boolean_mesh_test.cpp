/*
 * Builds the same unit cube in several mesh types and checks signed volume and whole-mesh copying.
 * The volume cases vary winding, offset and scale through one shared builder, so the expected
 * value depends on scale and orientation alone. The copy test fills a mesh with other content,
 * assigns a source over it, then compares counts, corner lists, attributes and edge links. Since
 * the two meshes own separate records, links are compared by position in the face list instead of
 * by pointer.
 */
#include "figures/trimesh/QxBooleanMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Corners = std::array<int, 3>;

// Corners 0 to 3 run round the z = 0 square and 4 to 7 lie directly above them, which the index
// triples below rely on.
const std::vector<Qx3DPoint> cubePoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Each triple winds counterclockwise seen from outside, so the cube's volume comes out positive.
const std::vector<Corners> cubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                        {0, 1, 5}, {0, 5, 4}, {3, 7, 6}, {3, 6, 2},
                                        {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

template <typename Mesh>
void addCube(Mesh& mesh, bool reversed, const Qx3DPoint& offset, double scale) {
    for (const Corners& c : cubeFaces) {
        Qx3DPoint p[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = cubePoints[c[k]];
            p[k] *= scale;
            p[k] += offset;
        }
        // Swapping the last two corners reverses the winding and so flips the sign of the volume.
        const Qx3DTriangle t =
            reversed ? Qx3DTriangle(p[0], p[2], p[1]) : Qx3DTriangle(p[0], p[1], p[2]);
        ASSERT_TRUE(mesh.addTriangle(t, 0.00005));
    }
    mesh.buildTopology();
}

TEST(BooleanMesh, VolumeIsSignedByOrientation) {
    struct Case {
        bool reversed;
        Qx3DPoint offset;
        double scale;
        double volume;
    };
    // Volume grows with the cube of the scale: 2.0 gives 8, and 0.5 reversed gives -0.125.
    const Case cases[] = {{false, {0, 0, 0}, 1.0, 1.0},
                          {true, {0, 0, 0}, 1.0, -1.0},
                          {false, {-3.5, 2, 7}, 2.0, 8.0}, // the origin's place does not matter
                          {true, {10, -10, 10}, 0.5, -0.125}};
    for (const Case& c : cases) {
        QxBooleanMesh mesh;
        addCube(mesh, c.reversed, c.offset, c.scale);
        EXPECT_NEAR(mesh.getVolume(), c.volume, 1e-12);
        QxCutWorkingMesh narrow;
        addCube(narrow, c.reversed, c.offset, c.scale);
        EXPECT_NEAR(narrow.getVolume(), c.volume, 1e-12);
    }
    EXPECT_EQ(QxBooleanMesh().getVolume(), 0.0);
    EXPECT_EQ(QxCutWorkingMesh().getVolume(), 0.0);
}

TEST(BooleanMesh, AssignFromCopiesTheWholeStructure) {
    QxTriangleMesh32 source;
    addCube(source, false, {0, 0, 0}, 1.0);
    // This value does not fit in 16 bits, so a copy that narrowed the attribute would show up.
    std::int32_t attribute = -70000;
    source.getFaces()[5]->attribute = attribute;

    QxBooleanMesh work;
    addCube(work, true, {5, 5, 5}, 1.0); // content that assignFrom must discard
    work.assignFrom(source);
    EXPECT_FALSE(work.isLocked());
    EXPECT_EQ(work.getFaceCount(), 12);
    // Twelve triangles have 36 sides, and in a closed mesh two sides share one edge, giving 18.
    EXPECT_EQ(work.getEdgeCount(), 18);
    EXPECT_EQ(work.getVertexCount(), 8);
    EXPECT_TRUE(work.isClosed());
    EXPECT_TRUE(work.getOpenEdgeIndex().isEmpty());
    EXPECT_EQ(work.getFaces()[5]->attribute, attribute);
    std::vector<std::int32_t> a0, a1, a2, b0, b1, b2;
    source.getFaceCorners(a0, a1, a2);
    work.getFaceCorners(b0, b1, b2);
    EXPECT_EQ(a0, b0);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
    // Adjacency is copied record for record: edge i joins the same faces and vertices.
    auto faceIndex = [](const auto& mesh, const auto* f) {
        for (std::size_t i = 0; i < mesh.getFaces().size(); ++i)
            if (mesh.getFaces()[i].get() == f)
                return static_cast<int>(i);
        return -1;
    };
    for (int e = 0; e < source.getEdgeCount(); ++e) {
        const auto& s = *source.getEdges()[e];
        const auto& w = *work.getEdges()[e];
        EXPECT_EQ(faceIndex(source, s.faceA), faceIndex(work, w.faceA));
        EXPECT_EQ(faceIndex(source, s.faceB), faceIndex(work, w.faceB));
        EXPECT_TRUE(w.vertexA->equals(*s.vertexA, 0.0));
        EXPECT_TRUE(w.vertexB->equals(*s.vertexB, 0.0));
    }
    EXPECT_NEAR(work.getVolume(), 1.0, 1e-12);

    // An open piece keeps its open edges in the index of the copy.
    QxTriangleMesh open;
    open.addTriangle(Qx3DTriangle(cubePoints[0], cubePoints[1], cubePoints[2]), 0.00005);
    QxCutWorkingMesh cut;
    cut.assignFrom(open);
    // A lone triangle has no neighbours, so its three edges are all open.
    EXPECT_EQ(cut.getOpenEdgeIndex().getEntries().size(), 3u);
}

} // namespace
