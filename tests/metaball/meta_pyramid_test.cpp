/*
 * Checks the pyramid element alone, without figure or document: its parameter limits, its field
 * values, its bounds, and how rotation, warp and transform act on them. Most tests build an
 * element through makePyramid and probe it through metaPyramidLocalValue, which adds the centre so
 * that points can be given in the pyramid's own frame. Bounds go through one helper that takes the
 * three upper limits first and then the three lower ones. Expected numbers follow from the shared
 * centre (1, -2, 3.5) and the default sizes 4, 3 and 6.
 */
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaWarp.h"

#include "geometry/QxTransforms.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using meta_test::ratio;
// Converts degrees to radians: the element takes its angles in degrees, makeRotationMatrix in
// radians.
constexpr double degrees = 0.0174532925199433;
using meta_test::centre;

// Softness comes before weight here, but the shape takes weight first. Both are doubles, so a
// swapped pair would compile without complaint.
QxMetaPyramidElement makePyramid(double softness = 1.0, double weight = 1.0, double width = 4.0,
                                 double depth = 3.0, double height = 6.0, double corner = 0.5,
                                 double ax = 0.0, double ay = 0.0, double az = 0.0) {
    return QxMetaPyramidElement(
        QxMetaBlockShape{{centre, {ax, ay, az}, weight, softness}, {width, depth, height}, corner},
        {10, 20, 30}, nullptr);
}

// Value at a local point of an unrotated pyramid.
double metaPyramidLocalValue(const QxMetaPyramidElement& p, double x, double y, double z) {
    return p.evaluate(centre.x + x, centre.y + y, centre.z + z);
}

void metaPyramidExpectBox(const QxMetaPyramidElement& p, const double expected[6], double tolerance) {
    double b[6];
    // A failed ASSERT leaves only this helper, and the calling test goes on. A tolerance of 0
    // demands exact equality.
    ASSERT_TRUE(p.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]));
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(b[i], expected[i], tolerance) << "box entry " << i;
    }
}

} // namespace

TEST(MetaPyramidElement, ConstructorLimitsCornerSetParametersDoesNot) {
    // The corner of 3 is limited to half the smallest size, 2 / 2 = 1. The core half width is then
    // 2 - 1 + 0.4542 = 1.4542.
    QxMetaPyramidElement p = makePyramid(1.0, 1.0, 4.0, 2.0, 6.0, 3.0);
    EXPECT_EQ(p.getCorner(), 1.0);
    EXPECT_NEAR(p.getRoundingRadius(), ratio, 1e-15);
    EXPECT_NEAR(p.getCoreHalfWidth(), 2.0 - 1.0 + ratio, 1e-15);

    // Softness is clamped; the complement follows.
    EXPECT_EQ(makePyramid(1.7).getSoftness(), 1.0);
    EXPECT_EQ(makePyramid(-0.2).getSoftness(), 0.0);

    // Stored as given, except sizes below the minimum, which are raised.
    p.setParameters(0.0, 2.0, -1.0, 3.0, 10.0, 20.0, 30.0, centre);
    EXPECT_EQ(p.getCorner(), 3.0);
    EXPECT_EQ(p.getBottomWidth(), 5e-05);
    EXPECT_EQ(p.getBottomHeight(), 2.0);
    EXPECT_EQ(p.getHeight(), 5e-05);
    EXPECT_EQ(p.getAngleZ(), 30.0);
}

TEST(MetaPyramidElement, HalfLevelLiesOnTheCoreFacesForEverySoftness) {
    for (double softness : {1.0, 0.99999, 0.7, 0.4}) {
        SCOPED_TRACE(softness);
        const QxMetaPyramidElement p = makePyramid(softness, 1.0);
        const double hw = p.getCoreHalfWidth();
        const double hd = p.getCoreHalfDepth();
        const double hh = p.getCoreHalfHeight();
        // Middle of the base, and the middles of the four sloped faces.
        EXPECT_NEAR(metaPyramidLocalValue(p, 0, 0, -hh), 0.5, 1e-6);
        // At local z = 0, halfway between base and apex, the cross section of the core has shrunk
        // to half the base, so the sloped faces lie at hw / 2 and hd / 2 from the axis.
        EXPECT_NEAR(metaPyramidLocalValue(p, hw / 2, 0, 0), 0.5, 1e-6);
        EXPECT_NEAR(metaPyramidLocalValue(p, -hw / 2, 0, 0), 0.5, 1e-6);
        EXPECT_NEAR(metaPyramidLocalValue(p, 0, hd / 2, 0), 0.5, 1e-6);
        EXPECT_NEAR(metaPyramidLocalValue(p, 0, -hd / 2, 0), 0.5, 1e-6);
        // Inside the surface more, outside less.
        EXPECT_GT(metaPyramidLocalValue(p, 0, 0, -hh + 0.1), 0.5);
        EXPECT_LT(metaPyramidLocalValue(p, 0, 0, -hh - 0.1), 0.5);
    }
}

TEST(MetaPyramidElement, CoreGivesExactWeightAndFarPointsExactlyZero) {
    for (double weight : {1.0, 2.5, -1.0}) {
        SCOPED_TRACE(weight);
        const QxMetaPyramidElement p = makePyramid(0.7, weight);
        // Deeper than the rounding radius inside all five faces.
        EXPECT_EQ(metaPyramidLocalValue(p, 0.0, 0.0, -1.0), weight);
        EXPECT_EQ(metaPyramidLocalValue(p, 0.2, -0.1, 0.5), weight);
        // Far outside the base and beside the apex: the sum drops below the cutoff.
        EXPECT_EQ(metaPyramidLocalValue(p, 0.0, 0.0, -4.0), 0.0);
        EXPECT_EQ(metaPyramidLocalValue(p, 3.0, 3.0, 3.0), 0.0);
    }
    // Just past the band of the base face the field has already vanished, so
    // the early return agrees with the falloff.
    const QxMetaPyramidElement p = makePyramid(1.0, 1.0);
    // The corner splits into 0.227 inside the core face and 0.273 outside. The core's base is at
    // about -2.727, so the field ends at -3, the nominal half height; the two probes lie just
    // either side of that.
    const double band = 0.545797981052593 * p.getCorner();
    const double base = -p.getCoreHalfHeight();
    EXPECT_GT(metaPyramidLocalValue(p, 0, 0, base - 0.99 * band), 0.0);
    EXPECT_EQ(metaPyramidLocalValue(p, 0, 0, base - 1.01 * band), 0.0);
}

TEST(MetaPyramidElement, FieldBoxIsTheStoredBoxSoTheApexLeaksPastIt) {
    const Qx3DPoint origin(0, 0, 0);
    const QxMetaPyramidElement p(
        QxMetaBlockShape{{origin, {0, 0, 0}, 1.0, 1.0}, {2.0, 2.0, 10.0}, 0.2}, {0, 0, 0}, nullptr);
    const double expected[6] = {1, 1, 5, -1, -1, -5};
    metaPyramidExpectBox(p, expected, 0.0);
    // The core's apex is at about 4.891, so the point is 0.109 above it. As the sides are steep,
    // it is only about 0.01 outside the planes of the sloped faces, against a band of 0.109, and
    // the field has not faded out yet. Sampling limited to the box cuts this remainder off.
    EXPECT_NEAR(p.evaluate(0, 0, 5.0), 0.047, 0.001);
}

TEST(MetaPyramidElement, RotationTurnsFieldAndBox) {
    const QxMetaPyramidElement plain = makePyramid(0.7, 1.0);
    const double angles[][3] = {{0, 0, 90}, {30, -40, 75}, {90, 0, 0}};
    for (const auto& a : angles) {
        const QxMetaPyramidElement turned = makePyramid(0.7, 1.0, 4, 3, 6, 0.5, a[0], a[1], a[2]);
        Qx3DTMatrix r;
        makeRotationMatrix(r, a[0] * degrees, a[1] * degrees, a[2] * degrees);
        const Qx3DPoint locals[] = {{0, 0, 2.9}, {1.2, 0.3, -2.6}, {0.1, 1.4, -1}, {2, 2, 0}};
        for (const Qx3DPoint& q : locals) {
            // The local point is turned by the same matrix and then moved to the centre, so the
            // turned pyramid must give there what the plain one gives at the unturned point.
            const Qx3DPoint w = q.transformed(r) + centre;
            EXPECT_NEAR(turned.evaluate(w.x, w.y, w.z), metaPyramidLocalValue(plain, q.x, q.y, q.z), 1e-6);
        }
    }
    // A quarter turn about z swaps the box's x and y extents.
    const QxMetaPyramidElement quarter = makePyramid(1.0, 1.0, 4, 2, 6, 0.5, 0, 0, 90);
    // The width of 4 now lies along y, giving -2 + 2 = 0 and -2 - 2 = -4, and the depth of 2 along
    // x, giving 2 and 0.
    const double expected[6] = {2, -0.0, 6.5, 0, -4, 0.5};
    metaPyramidExpectBox(quarter, expected, 1e-12);
}

TEST(MetaPyramidElement, NonPositiveCornerGivesAFiniteSolid) {
    for (double corner : {0.0, -0.3}) {
        SCOPED_TRACE(corner);
        QxMetaPyramidElement p = makePyramid(1.0, 2.0);
        // setParameters stores the corner as given, so zero and negative values reach the field
        // evaluation, where a band of no width must not lead to a division by zero.
        p.setParameters(4.0, 3.0, 6.0, corner, 0, 0, 0, centre);
        const double inside = metaPyramidLocalValue(p, 0.0, 0.0, -1.0);
        EXPECT_EQ(inside, 2.0);
        EXPECT_EQ(metaPyramidLocalValue(p, 0.0, 0.0, -3.8), 0.0);
        // The steps run from below the base to above the apex, so they pass through the surface as
        // well as the inside.
        for (double z = -4.0; z <= 4.0; z += 0.25) {
            EXPECT_TRUE(std::isfinite(metaPyramidLocalValue(p, 0.3, 0.1, z))) << z;
        }
    }
    // Softness 0 stays finite as well.
    const QxMetaPyramidElement hard = makePyramid(0.0, 1.0);
    for (double z = -4.0; z <= 4.0; z += 0.25) {
        const double v = metaPyramidLocalValue(hard, 0.0, 0.0, z);
        EXPECT_TRUE(std::isfinite(v)) << z;
    }
}

TEST(MetaPyramidElement, WarpMovesBoxCentreAndField) {
    QxMetaPyramidElement p = makePyramid(1.0, 1.0, 4, 2, 6, 0.5, 0, 0, 90);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(p.getCentre(x, y, z));
    EXPECT_EQ(Qx3DPoint(x, y, z), centre);
    const double plainValue = p.evaluate(centre.x + 0.3, centre.y, centre.z - 2.0);

    // A neutral warp keeps the box (its corners are among the samples).
    QxMetaWarp neutral;
    // The warp's size matches the pyramid's own sizes in its local frame, before the quarter turn.
    // The element only points to the warp, a local of this test, and does not own it.
    neutral.setSize(4.0f, 2.0f, 6.0f);
    p.setWarp(&neutral);
    const double plainBox[6] = {2, 0, 6.5, 0, -4, 0.5};
    metaPyramidExpectBox(p, plainBox, 1e-6);

    // Moving the local frame by (3, 0, 0) moves everything by R * (3, 0, 0) = (0, 3, 0).
    QxMetaWarp moved;
    moved.setSize(4.0f, 2.0f, 6.0f);
    moved.move = {3.0f, 0.0f, 0.0f};
    // The move is assigned after setSize, so rebuild follows to bring the warp up to date before
    // the element uses it.
    moved.rebuild();
    p.setWarp(&moved);
    ASSERT_TRUE(p.getCentre(x, y, z));
    EXPECT_NEAR(x, centre.x, 1e-6);
    EXPECT_NEAR(y, centre.y + 3.0, 1e-6);
    EXPECT_NEAR(z, centre.z, 1e-6);
    // Only the y limits change, from 0 and -4 to 3 and -1. The tolerance is wider than for the
    // plain box because the warp works with floats.
    const double movedBox[6] = {2, 3, 6.5, 0, -1, 0.5};
    metaPyramidExpectBox(p, movedBox, 1e-5);
    // The probe is shifted by the same (0, 3, 0) as the field, so it must meet the value read
    // before the warp was set.
    EXPECT_NEAR(p.evaluate(centre.x + 0.3, centre.y + 3.0, centre.z - 2.0), plainValue, 1e-5);
    EXPECT_GT(p.evaluate(x, y, z), 0.5);

    // Copies share the warp pointer.
    const QxMetaPyramidElement copy(p);
    EXPECT_EQ(copy.getWarp(), &moved);
    p.setWarp(nullptr);
    metaPyramidExpectBox(p, plainBox, 1e-12);
}

TEST(MetaPyramidElement, TransformMovesCentreOnly) {
    QxMetaPyramidElement p = makePyramid();
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2.0, 3.0, 4.0);
    // The centre (1, -2, 3.5) is scaled to (2, -6, 14), but the sizes stay 4, 3 and 6. The x
    // limits are therefore 2 + 2 and 2 - 2, and z runs from 11 to 17. Scaling the sizes is left to
    // the figure.
    ASSERT_TRUE(p.transform(scale));
    EXPECT_EQ(p.getBottomWidth(), 4.0);
    EXPECT_EQ(p.getHeight(), 6.0);
    EXPECT_EQ(p.getCentrePoint(), Qx3DPoint(2, -6, 14));
    const double moved[6] = {4, -4.5, 17, 0, -7.5, 11};
    metaPyramidExpectBox(p, moved, 1e-12);

    double b[6];
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 1.0, 0.0, 0.0);
    // The matrix applies on top of the position already reached: the x limits 4 and 0 become 5 and
    // 1, and z is unchanged.
    p.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], shift);
    EXPECT_NEAR(b[0], 5.0, 1e-12);
    EXPECT_NEAR(b[3], 1.0, 1e-12);
    EXPECT_NEAR(b[5], 11.0, 1e-12);
}
