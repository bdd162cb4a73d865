// The ellipsoid metaball element: parameter clamping, the field of plain and
// rounded shapes, softness, the field box and the warped seed.

#include "metaball/QxMetaEllipsoidElement.h"

#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaWarp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

QxMetaEllipsoidElement makeEllipsoid(double rx, double ry, double rz, std::uint32_t ex = 2,
                                     std::uint32_t ey = 2, std::uint32_t ez = 2,
                                     double softness = 1.0, double az = 0.0,
                                     const Qx3DPoint& centre = Qx3DPoint()) {
    return QxMetaEllipsoidElement(
        QxMetaEllipsoidShape{{centre, {0.0, 0.0, az}, 1.0, softness}, {rx, ry, rz}, {ex, ey, ez}},
        {255, 255, 255}, nullptr);
}

} // namespace

TEST(MetaEllipsoidElement, ExponentsAndRadiiAreClampedByUpdate) {
    struct Case {
        const char* name;
        std::uint32_t e[3];
        double r;
        std::uint32_t expected[3];
        bool plain;
        double expectedRadius;
    };
    const auto minusOne = static_cast<std::uint32_t>(-1);
    const Case cases[] = {
        {"ones become twos", {1, 1, 1}, 1.0, {2, 2, 2}, true, 1.0},
        {"13 becomes 12", {13, 2, 2}, 2.0, {12, 2, 2}, false, 2.0},
        {"-1 read as unsigned becomes 12", {2, minusOne, 2}, 0.0, {2, 12, 2}, false, 5e-05},
        {"negative radius", {2, 2, 3}, -3.0, {2, 2, 3}, false, 5e-05},
        {"NaN radius", {2, 2, 2}, std::numeric_limits<double>::quiet_NaN(), {2, 2, 2}, true,
         5e-05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxMetaEllipsoidElement e = makeEllipsoid(c.r, c.r, c.r, c.e[0], c.e[1], c.e[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(e.getExponent(k), c.expected[k]);
            EXPECT_EQ(e.getRadius(k), c.expectedRadius);
        }
        EXPECT_EQ(e.isPlain(), c.plain);
    }
}

TEST(MetaEllipsoidElement, PlainFieldIsTheWeightAtTheCentreAndHalfOnTheVisibleSurface) {
    const QxMetaEllipsoidElement e = makeEllipsoid(2, 3, 4);
    EXPECT_NEAR(e.evaluate(0, 0, 0), 1.0, 1e-6);
    // The 0.5 level lies at r0 times each radius; the influence ends at it.
    const double r0 = metaSurfaceRatio;
    EXPECT_NEAR(e.evaluate(2 * r0, 0, 0), 0.5, 1e-5);
    EXPECT_NEAR(e.evaluate(0, 3 * r0, 0), 0.5, 1e-5);
    EXPECT_NEAR(e.evaluate(0, 0, 4 * r0), 0.5, 1e-5);
    EXPECT_EQ(e.evaluate(2.0001, 0, 0), 0.0);
    EXPECT_EQ(e.evaluate(0, 0, 5), 0.0);
}

TEST(MetaEllipsoidElement, RoundedAxesKeepTheHalfLevelOnTheirSuperEllipsoid) {
    // Exponents (2, 2, 4): the x and y terms stay squares; along a diagonal of
    // the xz plane the surface satisfies |x/(r0 a)|^2 + |z/(r0 c)|^4 = 1.
    const QxMetaEllipsoidElement e = makeEllipsoid(2, 2, 2, 2, 2, 4);
    EXPECT_FALSE(e.isPlain());
    const double r0 = metaSurfaceRatio;
    EXPECT_NEAR(e.evaluate(2 * r0, 0, 0), 0.5, 1e-5);
    EXPECT_NEAR(e.evaluate(0, 0, 2 * r0), 0.5, 1e-5);
    const double u = 0.6; // x/(r0 a)
    const double w = std::pow(1.0 - u * u, 0.25);
    EXPECT_NEAR(e.evaluate(u * 2 * r0, 0, w * 2 * r0), 0.5, 1e-5);
    // A plain ellipsoid is lower at that point: the rounded one is boxier.
    const QxMetaEllipsoidElement plain = makeEllipsoid(2, 2, 2);
    EXPECT_LT(plain.evaluate(u * 2 * r0, 0, w * 2 * r0), 0.5);
}

TEST(MetaEllipsoidElement, SoftnessPointFourAtTheCentre) {
    // (1 - t^2)^3 with t = -(0.6 r0) / 0.4.
    const QxMetaEllipsoidElement e = makeEllipsoid(1, 1, 1, 2, 2, 2, 0.4);
    const double t = -(0.6 * metaSurfaceRatio) / 0.4;
    EXPECT_NEAR(e.evaluate(0, 0, 0), std::pow(1 - t * t, 3), 1e-6);
    EXPECT_NEAR(e.evaluate(0, 0, 0), 0.154, 5e-4);
    EXPECT_NEAR(e.evaluate(metaSurfaceRatio, 0, 0), 0.5, 1e-5);
    EXPECT_NEAR(e.evaluate(0.6 * metaSurfaceRatio, 0, 0), 1.0, 1e-5);
}

TEST(MetaEllipsoidElement, FieldBoxCoversTheRotatedRadii) {
    const QxMetaEllipsoidElement e = makeEllipsoid(3, 1, 2, 2, 2, 2, 1.0, 90.0, Qx3DPoint(1, 0, 0));
    double hi[3], lo[3];
    e.getFieldBounds(hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]);
    // Turned 90 degrees about z: the x radius lies along y.
    EXPECT_NEAR(hi[0], 2.0, 1e-5);
    EXPECT_NEAR(lo[0], 0.0, 1e-5);
    EXPECT_NEAR(hi[1], 3.0, 1e-5);
    EXPECT_NEAR(lo[2], -2.0, 1e-5);
    EXPECT_NEAR(e.evaluate(1, 3 * metaSurfaceRatio, 0), 0.5, 1e-5);
}

TEST(MetaEllipsoidElement, RotatedWarpedEllipsoidSeedsInsideItsOwnSurface) {
    // Angles (0, 0, 90) and a move warp (3, 0, 0): the moved shape lies along
    // world +y, and so must the seed.
    QxMetaEllipsoidElement e = makeEllipsoid(2, 2, 2, 2, 2, 2, 1.0, 90.0);
    QxMetaWarp warp;
    warp.move = {3.0f, 0.0f, 0.0f};
    warp.setSize(4.0f, 4.0f, 4.0f);
    e.setWarp(&warp);
    double x, y, z;
    ASSERT_TRUE(e.getCentre(x, y, z));
    EXPECT_NEAR(x, 0.0, 1e-5);
    EXPECT_NEAR(y, 3.0, 1e-5);
    EXPECT_NEAR(z, 0.0, 1e-5);
    EXPECT_GT(e.evaluate(x, y, z), 0.5);
    double hi[3], lo[3];
    e.getFieldBounds(hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]);
    EXPECT_GE(hi[1], y);
    EXPECT_LE(lo[1], y);
}
