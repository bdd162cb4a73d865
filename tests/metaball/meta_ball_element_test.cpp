/*
 * Pins down the numbers a single ball element must produce, from the bare falloff kernel up to a
 * warped and transformed ball. Elements are built by makeBall, sampled by distance through valueAt
 * and compared box by box through expectBox. Most expected values go back to one constant, ratio,
 * the fraction of the radius at which the kernel has dropped to 0.5. Warps are handed to an
 * element by address and stay the property of the test.
 */
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaWarp.h"

#include "geometry/QxTransforms.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using meta_test::ratio;
using meta_test::centre;
constexpr double radius = 2.0;

QxMetaBallElement makeBall(double weight, double softness, double r = radius) {
    return QxMetaBallElement({centre, r, weight, softness}, {10, 20, 30}, nullptr);
}

// The value at distance d from the centre along an oblique direction.
double valueAt(const QxMetaBallElement& ball, double d) {
    // The direction (1, -2, 3) has length sqrt(1 + 4 + 9) = sqrt(14), so dividing by it puts the
    // sample exactly d from the centre while all three axes contribute.
    const double k = d / std::sqrt(14.0);
    return ball.evaluate(centre.x + k, centre.y - 2.0 * k, centre.z + 3.0 * k);
}

// Boxes list the three maxima first and then the three minima: centre (1, -2, 3.5) with radius 2
// gives 3, 0, 5.5, -1, -4, 1.5. The ASSERT leaves only this helper, so the calling test carries on
// after a failure.
void expectBox(const QxMetaBallElement& ball, const double expected[6], double tolerance) {
    double b[6];
    ASSERT_TRUE(ball.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]));
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(b[i], expected[i], tolerance) << "box entry " << i;
    }
}

} // namespace

TEST(MetaCubicFalloff, KernelValuesAndSurfaceRatio) {
    const QxMetaCubicFalloff kernel;
    EXPECT_DOUBLE_EQ(kernel.value(0.0), 1.0);
    EXPECT_DOUBLE_EQ(kernel.value(-0.5), kernel.value(0.5));
    // The cut-off looks at the signed argument, so 1.5 gives 0 while -1.5 runs on into negative
    // values. A squared argument has no sign to lose, and 2.0 gives 0.
    EXPECT_EQ(kernel.value(1.5), 0.0);
    EXPECT_LT(kernel.value(-1.5), 0.0); // no lower bound
    EXPECT_DOUBLE_EQ(kernel.valueOfSquare(0.25), kernel.value(0.5));
    EXPECT_EQ(kernel.valueOfSquare(2.0), 0.0);
    // With the kernel (1 - t²)³ the ratio is about 0.4542: its square is 0.2063, and 0.7937 cubed
    // is 0.5.
    EXPECT_NEAR(kernel.value(kernel.surfaceRatio()), 0.5, 1e-14);
    EXPECT_NEAR(kernel.valueOfSquare(kernel.surfaceRatioSquared()), 0.5, 1e-14);
}

TEST(MetaBallElement, FieldValuesByWeightSoftnessAndDistance) {
    struct Case {
        double weight, softness, distance, expected, tolerance;
    };
    // The soft rows fit the kernel argument (d / radius - (1 - softness) * ratio) / softness. At
    // the centre with softness 0.4 that is -0.6 * 0.4542 / 0.4 = -0.681, and (1 - 0.464)³ is about
    // 0.1538.
    const double core = std::pow(1.0 - std::pow(0.6 * ratio / 0.4, 2.0), 3.0);
    // For softness 0.4 the peak is a shell at 0.6 * ratio, where the argument is 0. At 0.2 * ratio
    // and at ratio the argument is -ratio and +ratio, so both sides of the shell give 0.5. At the
    // full radius it is about 1.8, past the cut-off.
    const std::vector<Case> cases = {
        // Simple ball.
        {1, 1, 0, 1, 0},
        {1, 1, radius * std::sqrt(0.5), 0.125, 1e-6},
        {1, 1, radius * ratio, 0.5, 1e-6},
        {1, 1, radius, 0, 1e-12},
        {1, 1, 1.5 * radius, 0, 0},
        // Weight applies off the simple path.
        {2, 1, 0, 2, 0},
        {-1, 1, 0, -1, 0},
        {-1, 1, radius * ratio, -0.5, 1e-6},
        // Softness 0.4: the core dips below the threshold.
        {1, 0.4, 0, core, 1e-12},
        {1, 0.4, radius * ratio * 0.6, 1, 1e-10},
        {1, 0.4, radius * ratio * 0.2, 0.5, 1e-6},
        {1, 0.4, radius * ratio, 0.5, 1e-6},
        {1, 0.4, radius, 0, 0},
        {1, 0.5, 0, 0.5, 1e-12},
    };
    EXPECT_NEAR(core, 0.1538, 1e-4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << " softness " << c.softness
                                        << " distance " << c.distance);
        const QxMetaBallElement ball = makeBall(c.weight, c.softness);
        EXPECT_NEAR(valueAt(ball, c.distance), c.expected, c.tolerance);
    }
    EXPECT_TRUE(makeBall(1, 1).isSimple());
    EXPECT_FALSE(makeBall(2, 1).isSimple());
    EXPECT_FALSE(makeBall(1, 0.9).isSimple());
}

TEST(MetaBallElement, ConstructorLimitsRadiusAndSoftness) {
    // Radii of zero or less are raised to 5e-05, and softness is clamped to the range 0 to 1.
    const QxMetaBallElement tiny = makeBall(1, 1, 0.0);
    EXPECT_EQ(tiny.getRadius(), 5e-05);
    EXPECT_DOUBLE_EQ(tiny.getRadiusSquared(), 2.5e-09);
    EXPECT_EQ(makeBall(1, 1, -3.0).getRadius(), 5e-05);
    EXPECT_EQ(makeBall(1, 1.7).getSoftness(), 1.0);
    EXPECT_EQ(makeBall(1, -0.2).getSoftness(), 0.0);

    const QxMetaBallElement ball = makeBall(1, 1);
    EXPECT_EQ(ball.red, 10.0f);
    EXPECT_EQ(ball.blue, 30.0f);
    ASSERT_NE(ball.falloff, nullptr);
    EXPECT_EQ(ball.falloff, makeBall(2, 0.5).falloff); // one kernel for the kind
    EXPECT_EQ(ball.getGroup(), nullptr);
}

TEST(MetaBallElement, NonFiniteValuesAreRejected) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(makeBall(1, 1, nan), std::invalid_argument);
    EXPECT_THROW(makeBall(1, 1, inf), std::invalid_argument);
    EXPECT_THROW(makeBall(1, nan), std::invalid_argument);
    EXPECT_THROW(makeBall(nan, 1), std::invalid_argument);
    EXPECT_THROW(QxMetaBallElement({Qx3DPoint(0, inf, 0), 1, 1, 1}, {0, 0, 0}, nullptr),
                 std::invalid_argument);

    QxMetaBallElement ball = makeBall(1, 1);
    // Where the constructor throws, a setter returns false and must leave the element as it was;
    // the radius, the simple flag and the box are checked for that.
    EXPECT_FALSE(ball.setRadius(nan));
    EXPECT_FALSE(ball.setSoftness(nan));
    EXPECT_FALSE(ball.setWeight(-inf));
    EXPECT_FALSE(ball.setCentre(Qx3DPoint(nan, 0, 0)));
    EXPECT_EQ(ball.getRadius(), radius);
    EXPECT_TRUE(ball.isSimple());
    const double box[6] = {3, 0, 5.5, -1, -4, 1.5};
    expectBox(ball, box, 0.0);

    // Valid setters keep the invariants.
    ASSERT_TRUE(ball.setRadius(1.0));
    // The squared radius has to follow each accepted radius.
    EXPECT_EQ(ball.getRadiusSquared(), 1.0);
    ASSERT_TRUE(ball.setWeight(3.0));
    EXPECT_FALSE(ball.isSimple());
    EXPECT_DOUBLE_EQ(valueAt(ball, 0.0), 3.0);
}

TEST(MetaBallElement, SoftnessZeroStaysFinite) {
    // A softness below 5e-05 is never divided by.
    for (const double softness : {0.0, 1e-9, 4e-05}) {
        const QxMetaBallElement ball = makeBall(1, softness);
        for (const double d : {0.0, 0.3 * radius, radius * ratio, 0.6 * radius, 2 * radius}) {
            EXPECT_TRUE(std::isfinite(valueAt(ball, d))) << softness << " at " << d;
        }
        // As softness nears 0 the shell thins out around ratio * radius, about 0.454 * radius, so
        // a sample at 0.6 * radius lies outside it and must give exactly 0.
        EXPECT_EQ(valueAt(ball, 0.6 * radius), 0.0);
    }
}

TEST(MetaBallElement, FieldBoxWithoutAndWithWarp) {
    QxMetaBallElement ball = makeBall(1, 1);
    const double plain[6] = {3, 0, 5.5, -1, -4, 1.5};
    expectBox(ball, plain, 0.0);

    QxMetaWarp neutral;
    neutral.setSize(4.0f, 4.0f, 4.0f);
    // A warp that deforms nothing still takes the ball off the simple path, so the same box is now
    // only expected to within 1e-6.
    ball.setWarp(&neutral);
    EXPECT_FALSE(ball.isSimple());
    expectBox(ball, plain, 1e-6);
    EXPECT_NEAR(valueAt(ball, radius * ratio), 0.5, 1e-6);

    QxMetaWarp grown;
    grown.expand = {2.0f, 2.0f, 2.0f};
    grown.move = {0.0f, 0.0f, 1.0f};
    grown.rebuild();
    ball.setWarp(&grown);
    // The move lifts the centre's z from 3.5 to 4.5 and the expand doubles the half-width from 2
    // to 4, hence 4.5 + 4 = 8.5 and 4.5 - 4 = 0.5.
    const double doubled[6] = {5, 2, 8.5, -3, -6, 0.5};
    expectBox(ball, doubled, 1e-5);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(ball.getCentre(x, y, z));
    EXPECT_NEAR(z, 4.5, 1e-6);
    // The surface of the warped ball is twice as far from the warped centre.
    EXPECT_NEAR(ball.evaluate(1.0, -2.0, 4.5 + 2 * radius * ratio), 0.5, 1e-6);

    ball.setWarp(nullptr);
    EXPECT_TRUE(ball.isSimple());
    expectBox(ball, plain, 0.0);
    ASSERT_TRUE(ball.getCentre(x, y, z));
    EXPECT_EQ(z, 3.5);
}

TEST(MetaBallElement, TransformMovesCentreKeepsRadius) {
    QxMetaBallElement ball = makeBall(1, 1);
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2.0, 3.0, 4.0);
    ASSERT_TRUE(ball.transform(scale));
    EXPECT_EQ(ball.getRadius(), radius);
    // The centre (1, -2, 3.5) scales to (2, -6, 14) while the radius stays 2, so x runs from 0 to
    // 4 and z from 12 to 16.
    const double moved[6] = {4, -4, 16, 0, -8, 12};
    expectBox(ball, moved, 0.0);

    double b[6];
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 1.0, 0.0, 0.0);
    ball.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], shift);
    EXPECT_EQ(b[0], 5.0);
    EXPECT_EQ(b[3], 1.0);

    // Copies share the warp and keep the box.
    QxMetaWarp warp;
    warp.expand = {2.0f, 1.0f, 1.0f};
    warp.rebuild();
    ball.setWarp(&warp);
    const QxMetaBallElement copy(ball);
    EXPECT_EQ(copy.getWarp(), &warp);
    // The sample lies one unit from the moved centre, and the shared warp must make both results
    // identical to the last bit.
    EXPECT_EQ(copy.evaluate(3.0, -6.0, 14.0), ball.evaluate(3.0, -6.0, 14.0));
}
