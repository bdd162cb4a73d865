// The rounded box generator on both roads, and its silent radius limit.

#include "commands/solids/QxRoundedBoxGeometry.h"
#include "solid_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace solid_test;

// Fills the values in the order sizes, radius, divisions along x, y and z, then divisions of the
// rounding, so that a table row reads as one line.
QxRoundedBoxValues roundedBoxValues(float sx, float sy, float sz, float r, int nx, int ny, int nz, int nr)
{
    QxRoundedBoxValues v;
    v.sizeX = sx;
    v.sizeY = sy;
    v.sizeZ = sz;
    v.radius = r;
    v.countX = nx;
    v.countY = ny;
    v.countZ = nz;
    v.roundingCount = nr;
    return v;
}

// The 150 quads are 6 flat faces, 12 edge strips of 4 cells and 8 corner patches of 12. A patch
// also has 4 triangles, giving 32, and 21 vertices, giving 8 × 21 = 168.
TEST(RoundedBoxGeometryTest, DefaultsGiveTheCountsAndTheFirstVertices)
{
    const QxRoundedBoxValues v;
    const QxIndexedFaces sdiv = mergeFaces(makeRoundedBoxFaces(v, identity()));
    EXPECT_EQ(sdiv.vertices.size(), 168u);
    EXPECT_EQ(countFaces(sdiv, 4), 150);
    EXPECT_EQ(countFaces(sdiv, 3), 32);
    // The flat faces are inset by the radius: 10 - 2.5 = 7.5. The bottom face comes first and the
    // top second, so they own vertices 0 to 7.
    const Qx3DPoint first[] = {{7.5, 7.5, -10}, {7.5, -7.5, -10}, {-7.5, -7.5, -10}, {-7.5, 7.5, -10},
                               {-7.5, 7.5, 10}, {-7.5, -7.5, 10}, {7.5, -7.5, 10},   {7.5, 7.5, 10}};
    for (int k = 0; k < 8; ++k) {
        expectNear(sdiv.vertices[k], first[k]);
    }
    EXPECT_EQ(faceAt(sdiv, 0), (std::vector<int>{0, 1, 2, 3}));

    const QxTriangleCorners t = makeRoundedBoxTriangles(v, identity());
    // The quad 0, 1, 2, 3 is cut along the diagonal from 1 to 3, into 0, 1, 3 and 3, 1, 2. Both
    // triangles keep the quad's direction.
    const Qx3DPoint triangles[] = {{7.5, 7.5, -10},  {7.5, -7.5, -10}, {-7.5, 7.5, -10},
                                   {-7.5, 7.5, -10}, {7.5, -7.5, -10}, {-7.5, -7.5, -10}};
    for (int k = 0; k < 6; ++k) {
        expectNear(t[k], triangles[k]);
    }
    const MeshCounts mesh = realMeshCounts(t);
    EXPECT_EQ(mesh.vertices, 168);
    // 2 × 150 + 32 = 332 triangles.
    EXPECT_EQ(mesh.faces, 332);
}

TEST(RoundedBoxGeometryTest, StripRingsAndFirstPatchCell)
{
    const QxPlacedFaces faces = makeRoundedBoxFaces(QxRoundedBoxValues{}, identity());
    // The six flat faces have one cell each; then the strip along x, case 0:
    // its cells' first two corners are ring k - 1 and ring k at x = -7.5.
    const double rings[][2] = {{10, 7.5}, {9.809699, 8.456709}, {9.267767, 9.267767}, {8.456709, 9.809699}, {7.5, 10}};
    for (int k = 1; k <= 4; ++k) {
        // Cells before this point have four corners, so a cell's offset is four times its index.
        // Strip cell k = 1 is cell 6, starting at corner 24.
        const std::size_t at = 4 * (6 + (k - 1));
        expectNear(faces.corners[at], {-7.5, rings[k - 1][0], rings[k - 1][1]});
        expectNear(faces.corners[at + 1], {-7.5, rings[k][0], rings[k][1]});
    }
    // 6 flat cells, 48 strip cells, then the first patch cell (a triangle).
    const std::size_t patch = 4 * (6 + 48);
    // The patch cell touches the pole (7.5, 7.5, -10), where two corners of a quad would coincide,
    // so it has three corners. From here on, offsets can no longer be found by multiplying by
    // four.
    EXPECT_EQ(faces.counts[6 + 48], 3);
    expectNear(faces.corners[patch], {8.456709, 7.5, -9.809699});
    expectNear(faces.corners[patch + 1], {7.5, 7.5, -10});
    expectNear(faces.corners[patch + 2], {8.383883, 7.866117, -9.809699});
}

// In the second row the flat faces give 2 × (3 × 2 + 3 × 1 + 2 × 1) = 22 quads, the strips 4 × (3
// + 2 + 1) × 2 = 48 and the patches 8 × 2 = 16, together 86.
TEST(RoundedBoxGeometryTest, CountsTable)
{
    const struct {
        QxRoundedBoxValues v;
        std::size_t vertices;
        int quads, triangles, meshTriangles;
    } cases[] = {
        {roundedBoxValues(20, 20, 20, 2.5f, 1, 1, 1, 1), 24, 18, 8, 44},
        {roundedBoxValues(30, 20, 10, 2.5f, 3, 2, 1, 2), 96, 86, 16, 188},
        {roundedBoxValues(20, 20, 20, 2.5f, 1, 1, 1, 4), 168, 150, 32, 332},
    };
    const Qx3DTMatrix m = placement({10, 0, 0}, 0, 0, 90);
    for (const auto& c : cases) {
        for (const Qx3DTMatrix& placed : {identity(), m}) {
            const QxIndexedFaces sdiv = mergeFaces(makeRoundedBoxFaces(c.v, placed));
            EXPECT_EQ(sdiv.vertices.size(), c.vertices);
            EXPECT_EQ(countFaces(sdiv, 4), c.quads);
            EXPECT_EQ(countFaces(sdiv, 3), c.triangles);
            expectClosedOutwards(sdiv);
            // The inner point is the box centre put through the same placement. A fixed origin
            // would not be the centre of the moved box.
            expectFacesAwayFrom(sdiv, placeSolidPoint(placed, {}));
            const QxTriangleCorners t = makeRoundedBoxTriangles(c.v, placed);
            EXPECT_EQ(realMeshCounts(t).faces, c.meshTriangles);
            expectClosedOutwards(mergeTriangles(t));
            EXPECT_EQ(roundedBoxFaceCount(c.v, QxAddOutputType::subdivisionSurface),
                      static_cast<std::uint64_t>(c.quads + c.triangles));
        }
    }
}

// The smallest size is 10, so 8 is lowered to 5, while 4 lies under the limit and must come back
// unchanged.
TEST(RoundedBoxGeometryTest, RadiusLimitedToHalfTheSmallestSize)
{
    QxRoundedBoxValues v = roundedBoxValues(20, 20, 10, 8.0f, 1, 1, 1, 4);
    limitRoundedBoxRadius(v);
    EXPECT_EQ(v.radius, 5.0f);
    QxRoundedBoxValues small = roundedBoxValues(20, 20, 10, 4.0f, 1, 1, 1, 4);
    limitRoundedBoxRadius(small);
    EXPECT_EQ(small.radius, 4.0f);

    // At the limit the flat faces and strips across z collapse: the closed
    // subdivision surface keeps 162 of the 182 faces.
    const QxIndexedFaces sdiv = withoutRepeatedCorners(mergeFaces(makeRoundedBoxFaces(v, identity())));
    EXPECT_EQ(makeRoundedBoxFaces(v, identity()).faceCount(), 182u);
    EXPECT_EQ(sdiv.counts.size(), 162u);
    expectClosedOutwards(sdiv);
    expectClosedOutwards(mergeTriangles(makeRoundedBoxTriangles(v, identity())));
}

// Without a radius the strips and patches have no area, even with 4 rounding divisions. The mesh
// must be left with 8 corners and 6 × 2 triangles.
TEST(RoundedBoxGeometryTest, RadiusZeroIsThePlainBox)
{
    const QxRoundedBoxValues v = roundedBoxValues(20, 20, 20, 0.0f, 1, 1, 1, 4);
    const QxTriangleCorners t = makeRoundedBoxTriangles(v, identity());
    const MeshCounts mesh = realMeshCounts(t);
    EXPECT_EQ(mesh.vertices, 8);
    EXPECT_EQ(mesh.faces, 12);
    expectClosedOutwards(mergeTriangles(t));
}

}  // namespace
