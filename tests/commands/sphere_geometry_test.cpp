// The sphere generator: its three division types on both roads.

#include "commands/solids/QxSphereGeometry.h"
#include "solid_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace solid_test;

// Builds spheres of radius 10 with each of the three division types and checks them on both output
// roads. The generator gives loose corners, so the tests first merge them (mergeFaces,
// mergeTriangles, realMeshCounts) and only then compare counts or follow shared edges; single
// corners are read straight from its output. The helper here sets the two counts and the division
// and leaves the other fields at their defaults, on which the expected coordinates depend.
QxSphereValues sphereValues(std::uint32_t nv, std::uint32_t nh, QxSphereDivision division)
{
    QxSphereValues v;
    v.verticalCount = nv;
    v.horizontalCount = nh;
    v.division = division;
    return v;
}

// 12 bands by 12 sectors: 11 rings of 12 vertices and 2 poles make 134. Each cap has 12 triangles
// and the 10 bands between hold 120 quads; the triangle road splits each quad in two, so 24 + 2 ·
// 120 = 264.
TEST(SphereGeometryTest, DefaultsGiveTheCountsAndTheSouthPoleFirst)
{
    const QxSphereValues v;
    const QxIndexedFaces sdiv = mergeFaces(makeSphereFaces(v, identity()));
    EXPECT_EQ(sdiv.vertices.size(), 134u);
    EXPECT_EQ(countFaces(sdiv, 3), 24);
    EXPECT_EQ(countFaces(sdiv, 4), 120);
    expectNear(sdiv.vertices[0], {0, 0, -10});

    const MeshCounts mesh = realMeshCounts(makeSphereTriangles(v, identity()));
    EXPECT_EQ(mesh.faces, 264);
    EXPECT_EQ(mesh.vertices, 134);
}

// Three bands put the rings 60 degrees apart, so the lowest ring lies at z = -10 · cos 60° = -5
// with radius 10 · sin 60° = 8.660254. Four sectors turn 90 degrees each, from the x axis to the y
// axis.
TEST(SphereGeometryTest, FirstTriangleOfFourByThree)
{
    const QxTriangleCorners t = makeSphereTriangles(sphereValues(3, 4, QxSphereDivision::latitudeLongitude), identity());
    ASSERT_GE(t.size(), 3u);
    expectNear(t[0], {8.660254, 0, -5});
    expectNear(t[1], {0, 0, -10});
    expectNear(t[2], {0, 8.660254, -5});
}

// The vertical count is checked first: 1 by 2 breaks both limits and expects the vertical text.
TEST(SphereGeometryTest, CountChecksOnlyForTheLatitudeType)
{
    const std::u16string vertical = u"縦の分割数には、2以上の値を指定して下さい。";
    const std::u16string horizontal = u"横の分割数には、3以上の値を指定して下さい。";
    const struct {
        std::uint32_t nv, nh;
        QxSphereDivision division;
        std::u16string expected;
    } cases[] = {
        {1, 12, QxSphereDivision::latitudeLongitude, vertical},
        {1, 2, QxSphereDivision::latitudeLongitude, vertical},
        {0, 12, QxSphereDivision::latitudeLongitude, vertical},
        {2, 2, QxSphereDivision::latitudeLongitude, horizontal},
        {2, 3, QxSphereDivision::latitudeLongitude, u""},
        {0, 0, QxSphereDivision::icosahedron, u""},
        {1, 0, QxSphereDivision::cube, u""},
    };
    for (const auto& c : cases) {
        const char16_t* text = checkSphereCounts(sphereValues(c.nv, c.nh, c.division));
        // A null text has to be caught before the conversion, since a string cannot be built from
        // a null pointer.
        EXPECT_EQ(text ? std::u16string(text) : std::u16string(), c.expected) << c.nv << " " << c.nh;
    }
    // Two caps, no middle band.
    EXPECT_EQ(realMeshCounts(makeSphereTriangles(sphereValues(2, 3, QxSphereDivision::latitudeLongitude),
                                                 identity())).faces, 6);
}

// Each of the 20 faces splits into n² triangles: 20 · 144 = 2880 for n = 12, sharing 10 · 144 + 2
// = 1442 vertices after the merge.
TEST(SphereGeometryTest, SubdividedIcosahedron)
{
    const QxSphereValues v = sphereValues(12, 12, QxSphereDivision::icosahedron);
    const QxTriangleCorners t = makeSphereTriangles(v, identity());
    EXPECT_EQ(t.size(), 2880u * 3);
    expectNear(t[0], {5.257311, 0, 8.506508});
    const MeshCounts mesh = realMeshCounts(t);
    EXPECT_EQ(mesh.faces, 2880);
    EXPECT_EQ(mesh.vertices, 1442);
    const QxIndexedFaces sdiv = mergeFaces(makeSphereFaces(v, identity()));
    EXPECT_EQ(countFaces(sdiv, 3), 2880);
    EXPECT_EQ(sdiv.vertices.size(), 1442u);

    // n = 1: the twenty faces, every corner at the radius.
    const QxPlacedFaces one = makeSphereFaces(sphereValues(1, 0, QxSphereDivision::icosahedron), identity());
    EXPECT_EQ(one.faceCount(), 20u);
    for (const Qx3DPoint& p : one.corners) {
        EXPECT_NEAR(p.length(), 10.0, 1e-9);
    }
}

// Each of the six sides is an n by n grid: 6 · 144 = 864 quads, 1728 triangles, and 6 · 144 + 2 =
// 866 vertices once the sides share their edges.
TEST(SphereGeometryTest, SubdividedCube)
{
    const QxSphereValues v = sphereValues(12, 0, QxSphereDivision::cube);
    const QxIndexedFaces sdiv = mergeFaces(makeSphereFaces(v, identity()));
    EXPECT_EQ(countFaces(sdiv, 4), 864);
    EXPECT_EQ(sdiv.vertices.size(), 866u);
    const MeshCounts mesh = realMeshCounts(makeSphereTriangles(v, identity()));
    EXPECT_EQ(mesh.faces, 1728);
    EXPECT_EQ(mesh.vertices, 866);

    // n = 3: the first grid row of the first face runs from corner 0 towards
    // corner 4 at the fractions of equal angles.
    const QxPlacedFaces three = makeSphereFaces(sphereValues(3, 0, QxSphereDivision::cube), identity());
    const double expected[] = {0.0, 0.352860, 0.647140};
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint& p = three.corners[4 * k];
        // Dividing by x cancels the projection onto the sphere and leaves the place on the cube
        // edge, -1 to 1, mapped here to 0 to 1. The edge spans 70.53 degrees, so its first third
        // ends 11.755 degrees before the middle: (1 - √2 · tan 11.755°) / 2 = 0.352860, not 1/3.
        const double fraction = (p.z / -p.x + 1.0) / 2.0;
        EXPECT_NEAR(fraction, expected[k], 1e-6);
        EXPECT_NEAR(p.x, p.y, 1e-9);
    }
    const Qx3DPoint& last = three.corners[4 * 2 + 1];
    EXPECT_NEAR((last.z / -last.x + 1.0) / 2.0, 1.0, 1e-9);

    // n = 1: the cube inscribed in the sphere.
    for (const Qx3DPoint& p : makeSphereFaces(sphereValues(1, 0, QxSphereDivision::cube), identity()).corners) {
        // A corner has three coordinates of equal size, so 3x² = 100 and |x| = 5.7735.
        EXPECT_NEAR(std::fabs(p.x), 10.0 / std::sqrt(3.0), 1e-9);
        EXPECT_NEAR(std::fabs(p.z), 10.0 / std::sqrt(3.0), 1e-9);
    }
}

TEST(SphereGeometryTest, EveryTypeAndRoadIsClosedAndFacesOutwards)
{
    const Qx3DPoint centre(3, -2, 7);
    const Qx3DTMatrix m = placement(centre, 30, 45, 60);
    for (const auto division : {QxSphereDivision::latitudeLongitude, QxSphereDivision::icosahedron,
                                QxSphereDivision::cube}) {
        SCOPED_TRACE(static_cast<int>(division));
        const QxSphereValues v = sphereValues(5, 7, division);
        const QxIndexedFaces sdiv = withoutRepeatedCorners(mergeFaces(makeSphereFaces(v, m)));
        // A face left with fewer than three distinct corners would have been dropped, so equal
        // counts show that the merge collapsed none.
        EXPECT_EQ(sdiv.counts.size(), makeSphereFaces(v, m).faceCount());
        expectClosedOutwards(sdiv);
        expectFacesAwayFrom(sdiv, centre);
        const QxIndexedFaces mesh = mergeTriangles(makeSphereTriangles(v, m));
        expectClosedOutwards(mesh);
        expectFacesAwayFrom(mesh, centre);
        EXPECT_EQ(sphereFaceCount(v, QxAddOutputType::subdivisionSurface), makeSphereFaces(v, m).faceCount());
        // For triangles the predicted count need only be an upper bound, while the subdivision
        // count above must be exact.
        EXPECT_GE(sphereFaceCount(v, QxAddOutputType::triangleMesh), makeSphereTriangles(v, m).size() / 3);
    }
}

TEST(SphereGeometryTest, FaceCountOfHugeCountsIsAboveTheLimit)
{
    const QxSphereValues huge = sphereValues(100000, 100000, QxSphereDivision::latitudeLongitude);
    EXPECT_GT(sphereFaceCount(huge, QxAddOutputType::triangleMesh), maximumGeneratedFaces);
    EXPECT_GT(sphereFaceCount(huge, QxAddOutputType::subdivisionSurface), maximumGeneratedFaces);
    // 10^10 does not fit in 32 bits, where it would wrap to 1410065408 and could no longer be
    // compared with the limit correctly.
    EXPECT_EQ(sphereFaceCount(huge, QxAddOutputType::subdivisionSurface), 10000000000u);
    // Zero counts of the other types build nothing.
    EXPECT_EQ(makeSphereFaces(sphereValues(0, 0, QxSphereDivision::cube), identity()).faceCount(), 0u);
    EXPECT_TRUE(makeSphereTriangles(sphereValues(0, 0, QxSphereDivision::icosahedron), identity()).empty());
}

}  // namespace
