// The cone metaball element: its 0.5 level on the core cone, the weight deep
// inside, the constructor's limits and the field box of the stored local box.

#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaWarp.h"

#include "geometry/QxTransforms.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using meta_test::centre;

// Radius 1, height 10, corner 0.2 unless given.
QxMetaConeElement makeCone(double softness = 1.0, double weight = 1.0, double corner = 0.2,
                           double ax = 0.0, double ay = 0.0, double az = 0.0) {
    return QxMetaConeElement(
        QxMetaAxialShape{{centre, {ax, ay, az}, weight, softness}, 1.0, 10.0, corner}, {10, 20, 30},
        nullptr);
}

double metaConeLocalValue(const QxMetaConeElement& c, double x, double y, double z) {
    return c.evaluate(centre.x + x, centre.y + y, centre.z + z);
}

// The z on the axis where the field falls to 0.5, by bisection between lo
// (above 0.5) and hi (below).
double halfLevelOnAxis(const QxMetaConeElement& c, double lo, double hi) {
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (metaConeLocalValue(c, 0.0, 0.0, mid) > 0.5 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

} // namespace

TEST(MetaConeElement, HalfLevelOnTheAxisAndWeightDeepInside) {
    for (double softness : {1.0, 0.99, 0.7}) {
        SCOPED_TRACE(softness);
        const QxMetaConeElement c = makeCone(softness);
        // The rounded apex: both side lines meet near z = 4.684.
        EXPECT_NEAR(halfLevelOnAxis(c, 0.0, 5.0), 4.684, 1e-3);
        // The base plane of the core cone, away from the rim.
        const double base = -c.getCoreHalfHeight();
        EXPECT_NEAR(metaConeLocalValue(c, 0.1, 0.0, base), 0.5, 1e-5);
        // Deeper than the rounding radius inside every boundary: exactly the weight.
        EXPECT_EQ(metaConeLocalValue(c, 0.0, 0.0, 0.0), 1.0);
        EXPECT_EQ(metaConeLocalValue(c, 0.3, -0.2, -4.5), 1.0);
    }
    // A negative weight subtracts by the same shape.
    const QxMetaConeElement negative = makeCone(1.0, -2.0);
    EXPECT_EQ(metaConeLocalValue(negative, 0.0, 0.0, 0.0), -2.0);
    EXPECT_NEAR(metaConeLocalValue(negative, 0.1, 0.0, -negative.getCoreHalfHeight()), -1.0, 2e-5);
}

TEST(MetaConeElement, SideOfTheCoreConeIsTheHalfLevel) {
    const QxMetaConeElement c = makeCone(1.0, 1.0, 0.2, 30.0, -20.0, 45.0);
    const double h = c.getCoreHalfHeight();
    const double r = c.getCoreBaseRadius();
    // A point on the core cone's side halfway up, pushed out along the
    // side's normal; mapped to the world with the element's placement.
    const double length = std::hypot(2.0 * h, r);
    const double nr = 2.0 * h / length;
    const double nz = r / length;
    const Qx3DTMatrix m = c.localToWorld();
    for (double offset : {0.0, 0.5 * c.getRoundingRadius(), -0.05}) {
        const Qx3DPoint p = Qx3DPoint(0.5 * r + offset * nr, 0.0, offset * nz).transformed(m);
        const double v = c.evaluate(p.x, p.y, p.z);
        if (offset == 0.0)
            EXPECT_NEAR(v, 0.5, 1e-4);
        else if (offset > 0.0)
            EXPECT_LT(v, 0.5);
        else
            EXPECT_GT(v, 0.5);
    }
}

TEST(MetaConeElement, FieldBoxIsTheStoredLocalBox) {
    const QxMetaConeElement c = makeCone();
    double b[6];
    ASSERT_TRUE(c.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_NEAR(b[0], centre.x + 1.0, 1e-12);
    EXPECT_NEAR(b[2], centre.z + 5.0, 1e-12);
    EXPECT_NEAR(b[5], centre.z - 5.0, 1e-12);
    // The contribution does not end at the top of the box: about 0.213 there,
    // 0 only from about 5.64 above the centre.
    EXPECT_NEAR(metaConeLocalValue(c, 0.0, 0.0, 5.0), 0.213, 1e-3);
    EXPECT_GT(metaConeLocalValue(c, 0.0, 0.0, 5.6), 0.0);
    EXPECT_EQ(metaConeLocalValue(c, 0.0, 0.0, 5.7), 0.0);
    // Default representative point: the box centre.
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(c.getCentre(x, y, z));
    EXPECT_NEAR(x, centre.x, 1e-12);
    EXPECT_NEAR(z, centre.z, 1e-12);

    // With a warp the box comes from the sampled faces of the warped box.
    QxMetaWarp warp;
    warp.move = {3.0f, 0.0f, 0.0f};
    warp.setSize(2.0f, 2.0f, 10.0f);
    QxMetaConeElement warped = c;
    warped.setWarp(&warp);
    double w[6];
    warped.getFieldBounds(w[0], w[1], w[2], w[3], w[4], w[5]);
    EXPECT_GT(w[0], b[0] + 1.0);
    EXPECT_EQ(warped.getWarp(), &warp);
}

TEST(MetaConeElement, ConstructorLimitsSetParametersStores) {
    const QxMetaConeElement wide(QxMetaAxialShape{{centre, {0, 0, 0}, 1.0, 1.0}, 2.0, 3.0, 5.0},
                                 {0, 0, 0}, nullptr);
    EXPECT_EQ(wide.getCorner(), 1.5); // half the height
    const QxMetaConeElement thin(QxMetaAxialShape{{centre, {0, 0, 0}, 1.0, 1.0}, 0.5, 3.0, 5.0},
                                 {0, 0, 0}, nullptr);
    EXPECT_EQ(thin.getCorner(), 0.5); // the radius
    QxMetaConeElement c = makeCone();
    c.setParameters(2.0, 4.0, 3.0, 0, 0, 0, centre);
    EXPECT_EQ(c.getCorner(), 3.0);
    // Softness: above 1 gives 1, below 0 gives 0 (not a number is refused).
    const struct {
        double in;
        double out;
    } softness[] = {{1.5, 1.0}, {-0.5, 0.0}, {0.7, 0.7}};
    for (const auto& s : softness) {
        const QxMetaConeElement e = makeCone(s.in);
        EXPECT_EQ(e.getSoftness(), s.out) << s.in;
    }
}

TEST(MetaConeElement, ZeroCornerGivesAFiniteSolid) {
    for (double corner : {0.0, -0.3}) {
        QxMetaConeElement c = makeCone();
        c.setParameters(1.0, 10.0, corner, 0, 0, 0, centre);
        for (double z : {-6.0, -4.9, 0.0, 4.9, 5.0, 6.0}) {
            for (double x : {0.0, 0.05, 0.5, 1.2}) {
                EXPECT_TRUE(std::isfinite(metaConeLocalValue(c, x, 0.0, z))) << corner << " " << x;
            }
        }
        EXPECT_EQ(metaConeLocalValue(c, 0.0, 0.0, 0.0), 1.0);
        EXPECT_EQ(metaConeLocalValue(c, 0.0, 0.0, -6.0), 0.0);
    }
}
