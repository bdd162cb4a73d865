// The plane generator: its numbered grid, its triangles and its count mend.

#include "commands/solids/QxPlaneGeometry.h"
#include "solid_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace solid_test;

// Width and depth keep their defaults, which give a 20 by 20 plane centred on the origin.
QxPlaneValues planeValues(std::uint32_t across, std::uint32_t down)
{
    QxPlaneValues v;
    v.acrossCount = across;
    v.downCount = down;
    return v;
}

TEST(PlaneGeometryTest, DefaultsGiveFourVerticesAndOneFace)
{
    const QxIndexedFaces faces = makePlaneFaces(QxPlaneValues{}, identity());
    // Numbering starts at the +x +y corner and runs towards -x, then steps down in y. The
    // generator returns indexed faces itself, so this order is its own and does not come from a
    // merge.
    const Qx3DPoint vertices[] = {{10, 10, 0}, {-10, 10, 0}, {10, -10, 0}, {-10, -10, 0}};
    ASSERT_EQ(faces.vertices.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        expectNear(faces.vertices[k], vertices[k], 1e-12);
    }
    ASSERT_EQ(faces.counts.size(), 1u);
    // The last two corners are swapped against the numbering: 0 1 3 2 walks round the square
    // anticlockwise seen from +z, while 0 1 2 3 would cross over itself.
    EXPECT_EQ(faceAt(faces, 0), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_GT(faceNormal(faces, faceAt(faces, 0)).z, 0.0);

    const QxTriangleCorners t = makePlaneTriangles(QxPlaneValues{}, identity());
    // The quad is cut along the diagonal 1-2 into 0 1 2 and 2 1 3, both keeping the normal on +z.
    const Qx3DPoint triangles[] = {{10, 10, 0}, {-10, 10, 0}, {10, -10, 0}, {10, -10, 0}, {-10, 10, 0}, {-10, -10, 0}};
    ASSERT_EQ(t.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        expectNear(t[k], triangles[k], 1e-12);
    }
}

TEST(PlaneGeometryTest, GridOfTwoByThree)
{
    const QxIndexedFaces faces = makePlaneFaces(planeValues(2, 3), identity());
    EXPECT_EQ(faces.vertices.size(), 12u);
    EXPECT_EQ(countFaces(faces, 4), 6);
    // A row holds across + 1 = 3 vertices, so the corner below 0 is 3. Unequal counts matter here:
    // a stride taken from the down count would be 4 and give 0 1 5 4.
    EXPECT_EQ(faceAt(faces, 0), (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(faceAt(faces, 1), (std::vector<int>{1, 2, 5, 4}));
    for (std::size_t i = 0; i < faces.counts.size(); ++i) {
        EXPECT_GT(faceNormal(faces, faceAt(faces, i)).z, 0.0);
    }
    const QxTriangleCorners t = makePlaneTriangles(planeValues(2, 3), identity());
    const MeshCounts mesh = realMeshCounts(t);
    EXPECT_EQ(mesh.vertices, 12);
    EXPECT_EQ(mesh.faces, 12);
    const QxIndexedFaces merged = mergeTriangles(t);
    for (std::size_t i = 0; i < merged.counts.size(); ++i) {
        EXPECT_GT(faceNormal(merged, faceAt(merged, i)).z, 0.0);
    }
}

TEST(PlaneGeometryTest, TurnsAboutItsOwnCentre)
{
    QxPlaneValues v;
    v.centreX = 5.0f;
    const QxIndexedFaces faces = makePlaneFaces(v, placement({5, 0, 0}, 0, 0, 90));
    // The corner (10, 10) turns by 90 degrees to (-10, 10) and then moves by 5 to (-5, 10).
    // Turning about the world origin instead would take (15, 10) to (-10, 15).
    expectNear(faces.vertices[0], {-5, 10, 0}, 1e-9);
}

TEST(PlaneGeometryTest, ZeroCountsAreRaisedToOne)
{
    QxPlaneValues v = planeValues(0, 0);
    raisePlaneCounts(v);
    EXPECT_EQ(v.acrossCount, 1u);
    EXPECT_EQ(v.downCount, 1u);
    // These values do not go through raisePlaneCounts, so the generator has to treat the zero as
    // one by itself: 2 * 4 = 8 vertices.
    const QxIndexedFaces faces = makePlaneFaces(planeValues(0, 3), identity());
    EXPECT_EQ(faces.vertices.size(), 8u);
    for (const Qx3DPoint& p : faces.vertices) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    EXPECT_EQ(makePlaneTriangles(planeValues(0, 0), identity()).size(), 6u);
    // The face count must treat zeros in the same way: one cell, two triangles, matching the 6
    // corners above.
    EXPECT_EQ(planeFaceCount(planeValues(0, 0), QxAddOutputType::triangleMesh), 2u);
}

}  // namespace
