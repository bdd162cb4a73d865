// The cylinder metaball element: solid and tube fields, the constructor's
// corner limit, the field box, and the representative points and seed of a tube.

#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaWarp.h"

#include "geometry/QxTransforms.h"
#include "tests/metaball/meta_seed_point_support.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using meta_test::ratio;
using meta_test::centre;

QxMetaCylinderElement makeCylinder(double radius, double height, double corner,
                                   double softness = 1.0, double weight = 1.0, bool top = true,
                                   bool bottom = true, double az = 0.0) {
    return QxMetaCylinderElement(
        QxMetaAxialShape{{centre, {0.0, 0.0, az}, weight, softness}, radius, height, corner}, top,
        bottom, {10, 20, 30}, nullptr);
}

double metaCylinderLocalValue(const QxMetaCylinderElement& c, double x, double y, double z) {
    return c.evaluate(centre.x + x, centre.y + y, centre.z + z);
}

} // namespace

TEST(MetaCylinderElement, ClosedCylinderWeightInsideHalfOnTheShownSurface) {
    for (double softness : {1.0, 0.4, 0.7}) {
        for (double weight : {1.0, -2.0}) {
            SCOPED_TRACE(softness);
            const QxMetaCylinderElement c = makeCylinder(2.0, 6.0, 1.0, softness, weight);
            EXPECT_EQ(metaCylinderLocalValue(c, 0.0, 0.0, 0.0), weight);
            // Shown radius 2 - 1 + ratio, shown half height 3 - 1 + ratio.
            EXPECT_NEAR(metaCylinderLocalValue(c, 1.0 + ratio, 0.0, 0.0), 0.5 * weight, 1e-5);
            EXPECT_NEAR(metaCylinderLocalValue(c, 0.0, 0.0, -(2.0 + ratio)), 0.5 * weight, 1e-5);
        }
    }
    // At the influence radius the softness-1 field has ended.
    const QxMetaCylinderElement c = makeCylinder(2.0, 6.0, 1.0);
    EXPECT_NEAR(metaCylinderLocalValue(c, 2.0, 0.0, 0.0), 0.0, 1e-9);
    EXPECT_EQ(metaCylinderLocalValue(c, 2.1, 0.0, 0.0), 0.0);
}

TEST(MetaCylinderElement, ConstructorLimitsTheCornerSetParametersKeepsIt) {
    const QxMetaCylinderElement c = makeCylinder(2.0, 4.0, 3.0);
    EXPECT_EQ(c.getCorner(), 2.0);
    QxMetaCylinderElement d = c;
    d.setParameters(2.0, 4.0, 3.0, 0, 0, 0, centre);
    EXPECT_EQ(d.getCorner(), 3.0);
}

TEST(MetaCylinderElement, TubeOpenAtBothEnds) {
    // Radius 4, height 6, corner 1: the wall runs around radius 3.
    const QxMetaCylinderElement soft = makeCylinder(4.0, 6.0, 1.0, 1.0, 2.0, false, false);
    EXPECT_NEAR(metaCylinderLocalValue(soft, 0.0, 0.0, 0.0), 0.00534 * 2.0, 1e-5);
    EXPECT_NEAR(metaCylinderLocalValue(soft, 3.0, 0.0, 0.0), 2.0, 1e-9);
    EXPECT_NEAR(metaCylinderLocalValue(soft, 0.0, -3.0, 1.0), 2.0, 1e-9);
    // The wall's inner and outer shown surfaces: 3 -+ ratio.
    EXPECT_NEAR(metaCylinderLocalValue(soft, 3.0 - ratio, 0.0, 0.0), 1.0, 1e-4);
    EXPECT_NEAR(metaCylinderLocalValue(soft, 3.0 + ratio, 0.0, 0.0), 1.0, 1e-4);
    const QxMetaCylinderElement half = makeCylinder(4.0, 6.0, 1.0, 0.5, 2.0, false, false);
    EXPECT_EQ(metaCylinderLocalValue(half, 0.0, 0.0, 0.0), 0.0);
}

TEST(MetaCylinderElement, OneCapClosesTheHollowWithAPlate) {
    const QxMetaCylinderElement c = makeCylinder(4.0, 6.0, 1.0, 1.0, 1.0, true, false);
    const double g = ratio;
    const double coreHalf = 3.0 - 1.0 + g;
    // The top plate runs from coreHalf - g to coreHalf: half the weight on
    // both of its faces, more between them.
    EXPECT_NEAR(metaCylinderLocalValue(c, 0.0, 0.0, coreHalf), 0.5, 1e-4);
    EXPECT_NEAR(metaCylinderLocalValue(c, 0.0, 0.0, coreHalf - g), 0.5, 1e-4);
    EXPECT_GT(metaCylinderLocalValue(c, 0.0, 0.0, coreHalf - 0.5 * g), 0.7);
    // The hollow stays open towards -z.
    EXPECT_LT(metaCylinderLocalValue(c, 0.0, 0.0, -coreHalf), 0.01);
    EXPECT_LT(metaCylinderLocalValue(c, 0.0, 0.0, 0.0), 0.01);
}

TEST(MetaCylinderElement, TurnedFieldBoxAndTubeSeeds) {
    const QxMetaCylinderElement c = makeCylinder(2.0, 6.0, 1.0, 1.0, 1.0, true, true, 45.0);
    double b[6];
    ASSERT_TRUE(c.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_NEAR(b[0] - centre.x, 2.0 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(centre.y - b[4], 2.0 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(b[2] - centre.z, 3.0, 1e-12);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(c.getCentre(x, y, z));
    EXPECT_NEAR(x, centre.x, 1e-12);

    // A tube seeds on its wall's middle circle, a different point each time.
    const QxMetaCylinderElement tube = makeCylinder(4.0, 6.0, 1.0, 1.0, 1.0, true, false, 30.0);
    std::set<std::pair<double, double>> seen;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tube.getCentre(x, y, z));
        EXPECT_NEAR(std::hypot(x - centre.x, y - centre.y), 3.0, 1e-5);
        EXPECT_NEAR(z, centre.z, 1e-6);
        EXPECT_GT(tube.evaluate(x, y, z), 0.5);
        seen.insert({x, y});
    }
    EXPECT_EQ(seen.size(), 5u);
}

// The field's seed depends on the element alone: a closed cylinder's box
// centre, a tube's one wall point on the local x axis, the same on every call.
TEST(MetaCylinderElement, SeedPointIsFixed) {
    const QxMetaCylinderElement solid = makeCylinder(2.0, 6.0, 1.0, 1.0, 1.0, true, true, 45.0);
    double x = 0, y = 0, z = 0;
    double cx = 0, cy = 0, cz = 0;
    ASSERT_TRUE(solid.getSeedPoint(x, y, z));
    ASSERT_TRUE(solid.getCentre(cx, cy, cz));
    EXPECT_EQ(x, cx);
    EXPECT_EQ(y, cy);
    EXPECT_EQ(z, cz);

    const QxMetaCylinderElement tube = makeCylinder(4.0, 6.0, 1.0, 1.0, 1.0, true, false, 30.0);
    double first[3];
    ASSERT_TRUE(tube.getSeedPoint(first[0], first[1], first[2]));
    const double angle = 30.0 * std::acos(-1.0) / 180.0;
    EXPECT_NEAR(first[0], centre.x + 3.0 * std::cos(angle), 1e-5);
    EXPECT_NEAR(first[1], centre.y + 3.0 * std::sin(angle), 1e-5);
    EXPECT_NEAR(first[2], centre.z, 1e-6);
    EXPECT_GT(tube.evaluate(first[0], first[1], first[2]), 0.5);
    expectMetaSeedPointStays(tube, first);
}

TEST(MetaCylinderElement, WarpedBoxAndZeroCorner) {
    QxMetaWarp warp;
    warp.move = {0.0f, 0.0f, 2.0f};
    warp.setSize(2.0f, 2.0f, 6.0f);
    QxMetaCylinderElement c = makeCylinder(2.0, 6.0, 1.0);
    c.setWarp(&warp);
    double b[6];
    c.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_GT(b[2], centre.z + 3.0 + 1.0);
    EXPECT_NEAR(metaCylinderLocalValue(c, 0.0, 0.0, 2.0), 1.0, 1e-9);

    for (bool closed : {true, false}) {
        QxMetaCylinderElement hard = makeCylinder(2.0, 6.0, 1.0, 1.0, 1.0, closed, closed);
        hard.setParameters(2.0, 6.0, 0.0, 0, 0, 0, centre);
        for (double r : {0.0, 1.0, 2.0, 3.0})
            EXPECT_TRUE(std::isfinite(metaCylinderLocalValue(hard, r, 0.0, 0.0)));
        EXPECT_EQ(metaCylinderLocalValue(hard, 0.0, 0.0, 0.0), closed ? 1.0 : 0.0);
    }
}
