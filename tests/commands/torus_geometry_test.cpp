// The torus generator on both roads and its remembered ratio.

#include "commands/solids/QxTorusGeometry.h"
#include "solid_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace solid_test;

// Checks the torus generator's corners, counts and winding on both output roads, then the
// remembered inner-to-outer ratio and the predicted face counts. The expected numbers follow from
// two radii: the tube's centre circle at (inner + outer) / 2 and the tube itself at (outer -
// inner) / 2, which is 11.25 and 3.75 for 7.5 and 15. Corners are merged before vertices are
// counted or edges followed, because neighbouring faces repeat them.
QxTorusValues torusValues(std::uint32_t nb, std::uint32_t ns, float inner = 7.5f, float outer = 15.0f)
{
    QxTorusValues v;
    v.ringCount = nb;
    v.tubeCount = ns;
    v.inner = inner;
    v.outer = outer;
    return v;
}

// Both directions close on themselves, so there are as many vertices as quads, 12 · 12 = 144, and
// twice as many triangles.
TEST(TorusGeometryTest, DefaultsGiveTheCountsOfBothRoads)
{
    const QxTorusValues v;
    const QxIndexedFaces sdiv = mergeFaces(makeTorusFaces(v, identity()));
    EXPECT_EQ(sdiv.vertices.size(), 144u);
    EXPECT_EQ(countFaces(sdiv, 4), 144);
    expectNear(sdiv.vertices[0], {15, 0, 0});
    const MeshCounts mesh = realMeshCounts(makeTorusTriangles(v, identity()));
    EXPECT_EQ(mesh.vertices, 144);
    EXPECT_EQ(mesh.faces, 288);
    for (const Qx3DPoint& p : sdiv.vertices) {
        const double ring = std::hypot(p.x, p.y);
        EXPECT_GE(ring, 7.5 - 1e-9);
        EXPECT_LE(ring, 15.0 + 1e-9);
        EXPECT_LE(std::fabs(p.z), 3.75 + 1e-9);
    }
}

// The tube angle starts at the outermost point and turns downwards: after 120 degrees the corner
// is at 11.25 - 3.75 / 2 = 9.375 and z = -3.75 · sin 120° = -3.247595. The next ring step is 90
// degrees on.
TEST(TorusGeometryTest, FirstFacesOfFourByThree)
{
    const QxTorusValues v = torusValues(4, 3);
    const QxPlacedFaces faces = makeTorusFaces(v, identity());
    const Qx3DPoint quad[] = {{15, 0, 0}, {9.375, 0, -3.247595}, {0, 9.375, -3.247595}, {0, 15, 0}};
    for (int k = 0; k < 4; ++k) {
        expectNear(faces.corners[k], quad[k]);
    }
    const QxTriangleCorners t = makeTorusTriangles(v, identity());
    // The quad is cut between its corners 1 and 3, giving 0, 1, 3 and 1, 2, 3, which keeps the
    // quad's winding.
    const Qx3DPoint triangles[] = {{15, 0, 0},          {9.375, 0, -3.247595}, {0, 15, 0},
                                   {9.375, 0, -3.247595}, {0, 9.375, -3.247595}, {0, 15, 0}};
    for (int k = 0; k < 6; ++k) {
        expectNear(t[k], triangles[k]);
    }
}

// A torus is not convex, so expectFacesAwayFrom cannot be used; paired edges and a positive volume
// show the orientation.
TEST(TorusGeometryTest, ClosedAndOutwardsOnBothRoadsWherePlaced)
{
    const Qx3DTMatrix m = placement({1, 2, 3}, 10, 20, 30);
    for (const QxTorusValues& v : {torusValues(12, 12), torusValues(3, 3), torusValues(7, 5, 2.0f, 9.0f)}) {
        expectClosedOutwards(mergeFaces(makeTorusFaces(v, m)));
        expectClosedOutwards(mergeTriangles(makeTorusTriangles(v, m)));
    }
    // Inner above outer starts at the innermost point; the tube angle then
    // runs from the other side, which is the same torus, wound the same way.
    const QxTorusValues swapped = torusValues(8, 8, 15.0f, 7.5f);
    const QxIndexedFaces inside = mergeFaces(makeTorusFaces(swapped, identity()));
    expectNear(inside.vertices[0], {7.5, 0, 0});
    expectClosedOutwards(inside);
}

// With a tube radius of 0 each tube ring shrinks to one point, leaving 12 vertices on the centre
// circle. A quad then has two distinct corners, too few for a face.
TEST(TorusGeometryTest, InnerEqualToOuterLeavesNoFace)
{
    const QxTorusValues v = torusValues(12, 12, 10.0f, 10.0f);
    EXPECT_EQ(realMeshCounts(makeTorusTriangles(v, identity())).faces, 0);
    const QxIndexedFaces sdiv = mergeFaces(makeTorusFaces(v, identity()));
    EXPECT_EQ(sdiv.vertices.size(), 12u);
    EXPECT_TRUE(withoutRepeatedCorners(sdiv).counts.empty());
}

// A ratio that is not finite leaves the previous one standing, while a negative one is finite and
// is taken.
TEST(TorusGeometryTest, RememberedRatioOnlyWhenFinite)
{
    const struct {
        float inner, outer, previous, expected;
    } cases[] = {
        {5.0f, 20.0f, 0.5f, 0.25f},
        {7.5f, 15.0f, 0.1f, 0.5f},
        {3.0f, 0.0f, 0.5f, 0.5f},   // infinite
        {0.0f, 0.0f, 0.25f, 0.25f}, // undefined
        {-5.0f, 15.0f, 0.5f, -5.0f / 15.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rememberedTorusRatio(c.inner, c.outer, c.previous), c.expected) << c.inner << " / " << c.outer;
    }
}

TEST(TorusGeometryTest, FaceCountIn64Bits)
{
    EXPECT_EQ(torusFaceCount(torusValues(360, 360), QxAddOutputType::subdivisionSurface), 129600u);
    EXPECT_EQ(torusFaceCount(torusValues(360, 360), QxAddOutputType::triangleMesh), 259200u);
    // (2^32 - 1)² still fits in an unsigned 64-bit number, so the expected product is exact as
    // long as one factor is widened first.
    EXPECT_EQ(torusFaceCount(torusValues(4294967295u, 4294967295u), QxAddOutputType::subdivisionSurface),
              std::uint64_t{4294967295u} * 4294967295u);
}

}  // namespace
