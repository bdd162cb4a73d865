// The pyramid generator on both roads.

#include "commands/solids/QxPyramidGeometry.h"
#include "solid_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace solid_test;

// The size keeps its defaults: a 10 by 10 base at z = 0 with the apex at z = 10.
QxPyramidValues pyramidValues(std::uint32_t m, std::uint32_t n, bool base = true)
{
    QxPyramidValues v;
    v.verticalCount = m;
    v.baseCount = n;
    v.base = base;
    return v;
}

TEST(PyramidGeometryTest, DefaultsGiveFiveVerticesInOrder)
{
    const QxPyramidValues v;
    const QxIndexedFaces sdiv = mergeFaces(makePyramidFaces(v, identity()));
    const Qx3DPoint vertices[] = {{-5, -5, 0}, {5, -5, 0}, {0, 0, 10}, {-5, 5, 0}, {5, 5, 0}};
    ASSERT_EQ(sdiv.vertices.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        expectNear(sdiv.vertices[k], vertices[k]);
    }
    // The four sides come first and the base last. The base runs 0 3 4 1, clockwise seen from
    // above, so that its normal points down and out of the solid.
    const std::vector<std::vector<int>> faces = {{0, 1, 2}, {3, 0, 2}, {4, 3, 2}, {1, 4, 2}, {0, 3, 4, 1}};
    ASSERT_EQ(sdiv.counts.size(), faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(faceAt(sdiv, i), faces[i]) << "face " << i;
    }

    // The triangle mesh: the side triangles with the same corners, then the
    // base split in two; the collapsed second triangles of the top row drop.
    const QxIndexedFaces mesh = mergeTriangles(makePyramidTriangles(v, identity()));
    const std::vector<std::vector<int>> triangles = {{0, 1, 2}, {3, 0, 2}, {4, 3, 2}, {1, 4, 2}, {0, 3, 1}, {1, 3, 4}};
    ASSERT_EQ(mesh.counts.size(), triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        EXPECT_EQ(faceAt(mesh, i), triangles[i]) << "triangle " << i;
    }
    EXPECT_EQ(realMeshCounts(makePyramidTriangles(v, identity())).faces, 6);
}

TEST(PyramidGeometryTest, CountsOfTwoRowsAndThreeCells)
{
    // Vertices: 16 in the base grid, 12 on the ring at half height and the apex make 29. Quads: 4
    // * 3 in the lower side row plus 9 in the base make 21. The top row gives 4 * 3 = 12
    // triangles, so the mesh has 2 * 21 + 12 = 54 faces.
    const QxPyramidValues v = pyramidValues(2, 3);
    const QxIndexedFaces sdiv = mergeFaces(makePyramidFaces(v, identity()));
    EXPECT_EQ(sdiv.vertices.size(), 29u);
    EXPECT_EQ(countFaces(sdiv, 4), 21);
    EXPECT_EQ(countFaces(sdiv, 3), 12);
    const MeshCounts mesh = realMeshCounts(makePyramidTriangles(v, identity()));
    EXPECT_EQ(mesh.vertices, 29);
    EXPECT_EQ(mesh.faces, 54);
    expectClosedOutwards(sdiv);
    expectClosedOutwards(mergeTriangles(makePyramidTriangles(v, identity())));
}

TEST(PyramidGeometryTest, EveryFaceOutwardsForAnyCountsAndPlacement)
{
    const Qx3DTMatrix m = placement({4, 5, 6}, 15, -25, 35);
    // The reference point goes through the same matrix as the solid. It must lie strictly inside:
    // at z = 2 the default pyramid still reaches 4 to each side of its axis.
    const Qx3DPoint inside = placeSolidPoint(m, {0, 0, 2});
    for (const QxPyramidValues& v : {pyramidValues(1, 1), pyramidValues(3, 2), pyramidValues(4, 5)}) {
        const QxIndexedFaces sdiv = mergeFaces(makePyramidFaces(v, m));
        expectClosedOutwards(sdiv);
        expectFacesAwayFrom(sdiv, inside);
        const QxIndexedFaces mesh = mergeTriangles(makePyramidTriangles(v, m));
        expectClosedOutwards(mesh);
        expectFacesAwayFrom(mesh, inside);
    }
}

TEST(PyramidGeometryTest, WithoutBaseTheBorderIsTheBaseRectangle)
{
    const QxIndexedFaces sdiv = mergeFaces(makePyramidFaces(pyramidValues(2, 2, false), identity()));
    // Edges are kept with their direction. Two neighbouring faces with matching winding run along
    // their shared edge in opposite directions, so an edge whose reverse is absent lies on the
    // border.
    std::set<std::pair<int, int>> edges;
    for (std::size_t i = 0; i < sdiv.counts.size(); ++i) {
        const auto f = faceAt(sdiv, i);
        for (std::size_t k = 0; k < f.size(); ++k) {
            edges.insert({f[k], f[(k + 1) % f.size()]});
        }
    }
    int border = 0;
    for (const auto& [a, b] : edges) {
        if (!edges.count({b, a})) {
            ++border;
            EXPECT_NEAR(sdiv.vertices[a].z, 0.0, 1e-12);
        }
    }
    // Four sides of two cells each give 8 border edges, all at z = 0.
    EXPECT_EQ(border, 8);
    // The products reach 10 to the 16th, far beyond 32 bits, so the count has to be worked out in
    // 64 bits. It takes two triangles for each cell, including the top row, where the built mesh
    // keeps only one.
    EXPECT_EQ(pyramidFaceCount(pyramidValues(100000000, 100000000), QxAddOutputType::triangleMesh),
              2 * (4 * 10000000000000000ull + 10000000000000000ull));
}

}  // namespace
