/*
 * Exercises the single warp stages one at a time, without the warp that combines them. Points go
 * through forward and inverse, often as a round trip, and a tolerance of 0 marks the cases where a
 * stage must give exact floats. Bend and wring also need half sizes, set after construction and
 * before the first mapping; without a usable size the axis concerned is inactive. Clones are
 * mapped or inspected too, as they must carry the same state as their source.
 */
#include "metaball/QxAffineWarpStep.h"
#include "metaball/QxBendWarp.h"
#include "metaball/QxTaperWarp.h"
#include "metaball/QxTwistWarp.h"
#include "metaball/QxWringWarp.h"
#include "tests/metaball/warp_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double warpStagesDegrees = std::numbers::pi / 180.0;

using warp_test::Point;
using warp_test::expectNear;
using warp_test::mapForward;
using warp_test::mapInverse;

std::unique_ptr<QxBendWarp> makeBend(double ax, double ay, double az, float h = 1.0f) {
    auto bend =
        std::make_unique<QxBendWarp>(float(ax * warpStagesDegrees), float(ay * warpStagesDegrees), float(az * warpStagesDegrees));
    bend->setHalfSizes(h, h, h);
    return bend;
}

} // namespace

TEST(AffineWarpStep, AppliesRowsFromIncomingCoordinatesAndClonesIndependently) {
    // Rows hold three rows of four, with the shift in entries 3, 7 and 11. The first matrix given
    // to a step serves inverse and the second forward; the step does not derive one from the
    // other, and the pairs used here are not inverses.
    const QxAffineWarpStep::Rows identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const QxAffineWarpStep::Rows translation = {1, 0, 0, 0.5f, 0, 1, 0, -2, 0, 0, 1, 3};
    // x' = y, y' = x: a coordinate overwritten too early would show up here.
    const QxAffineWarpStep::Rows swap = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    QxAffineWarpStep plain(identity, translation);
    expectNear(mapInverse(plain, {1.25f, -2.5f, 7.0f}), 1.25, -2.5, 7.0, 0.0);
    expectNear(mapForward(plain, {1.0f, 1.0f, 1.0f}), 1.5, -1.0, 4.0, 0.0);

    auto original = std::make_unique<QxAffineWarpStep>(swap, translation);
    const std::unique_ptr<QxDeformer> copy = original->clone();
    original.reset();
    // The swap gives (2, 1, 3) from (1, 2, 3). Storing the new x before y is worked out would give
    // (2, 2, 3).
    expectNear(mapInverse(*copy, {1.0f, 2.0f, 3.0f}), 2.0, 1.0, 3.0, 0.0);
    expectNear(mapForward(*copy, {0.0f, 0.0f, 0.0f}), 0.5, -2.0, 3.0, 0.0);
}

TEST(AffineWarpStep, IdentityRowsKeepAndTranslationRowsShiftTheUnwarpedPoint) {
    struct Case {
        float t[3];
    };
    const Case cases[] = {{{0.0f, 0.0f, 0.0f}}, {{2.5f, -4.0f, 0.125f}}, {{-1e4f, 3.0f, 7.5f}}};
    const Point points[] = {{0.0f, 0.0f, 0.0f}, {1.25f, -2.5f, 7.0f}, {-300.0f, 0.5f, 1e-3f}};
    for (const Case& c : cases) {
        const QxAffineWarpStep::Rows rows = {1, 0, 0, c.t[0], 0, 1, 0, c.t[1], 0, 0, 1, c.t[2]};
        // These rows belong to forward only. If inverse read them, points would come out doubled
        // and shifted by 9.
        const QxAffineWarpStep::Rows other = {2, 0, 0, 9, 0, 2, 0, 9, 0, 0, 2, 9};
        const QxAffineWarpStep step(rows, other);
        for (const Point& p : points)
            expectNear(mapInverse(step, p), double(p.x + c.t[0]), double(p.y + c.t[1]),
                       double(p.z + c.t[2]), 0.0);
    }
}

TEST(AffineWarpStep, CloneKeepsBothMatricesAfterItsSourceIsGone) {
    const QxAffineWarpStep::Rows toElement = {0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // The 24 entries of the two matrices are all different, so a swapped or shifted one cannot go
    // unnoticed.
    const QxAffineWarpStep::Rows toWorld = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12.5f};
    auto source = std::make_unique<QxAffineWarpStep>(toElement, toWorld);
    std::unique_ptr<QxWarpTransform> copy = source->clone();
    ASSERT_NE(copy, nullptr);
    source.reset();
    const auto* step = dynamic_cast<const QxAffineWarpStep*>(copy.get());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->toElement, toElement);
    EXPECT_EQ(step->toWorld, toWorld);
}

TEST(BendWarp, QuarterTurnAboutZMapsAxisPointOntoArcAndBack) {
    const auto bend = makeBend(0, 0, 90);
    const Point bent = mapForward(*bend, {1.0f, 0.0f, 0.0f});
    // The full bend angle is reached at the half size. The length of 1 becomes a quarter circle of
    // radius r = 1 / (pi / 2) = 2 / pi, whose end lies at (r sin 90, r (1 - cos 90)), so x and y
    // are both about 0.637.
    expectNear(bent, 2.0 / std::numbers::pi, 2.0 / std::numbers::pi, 0.0, 1e-6);
    expectNear(mapInverse(*bend, bent), 1.0, 0.0, 0.0, 1e-5);
}

TEST(BendWarp, InverseUndoesForwardOnEachAxisBothSenses) {
    // Points on the parametrising axis of each step, bent by less than a half
    // turn, including exact quarter turns in both senses.
    struct Case {
        double ax, ay, az;
        Point p;
    };
    // The axes pair up in a cycle: a bend about z runs along x, one about x along y, and one about
    // y along z. That is why the coordinate that has to be nonzero changes place with the angle.
    const std::vector<Case> cases = {
        {0, 0, 90, {1, 0, 0}},    {0, 0, -90, {1, 0, 0}},     {0, 0, 90, {-1, 0, 0}},
        {0, 0, -90, {-1, 0, 0}},  {0, 0, 150, {1, 0, 0}},     {0, 0, -150, {-0.8f, 0, 0.3f}},
        {0, 0, 45, {0.5f, 0, 2}}, {90, 0, 0, {0, 1, 0}},      {-120, 0, 0, {0.2f, -0.7f, 0}},
        {0, 90, 0, {0, 0, 1}},    {0, -60, 0, {0, 0.4f, -1}}, {0, 170, 0, {0, 0, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << " " << c.ay << " " << c.az);
        const auto bend = makeBend(c.ax, c.ay, c.az);
        const Point bent = mapForward(*bend, c.p);
        expectNear(mapInverse(*bend, bent), c.p.x, c.p.y, c.p.z, 2e-5);
    }
}

TEST(BendWarp, InactiveAxesAndParameterPlaneLeavePointsAlone) {
    // A point on the parametrising plane is not moved.
    const auto bend = makeBend(0, 0, 90);
    expectNear(mapForward(*bend, {0.0f, 0.3f, -0.2f}), 0.0, 0.3, -0.2, 0.0);
    // Tiny angles and zero half sizes give no active axis and finite output,
    // also when only the half size the step divides by is zero.
    const auto tiny = makeBend(1e-4, -1e-4, 1e-4);
    // An angle of 1e-4 degrees is about 1.7e-6 radians, too small to activate an axis.
    expectNear(mapForward(*tiny, {0.5f, 0.5f, 0.5f}), 0.5, 0.5, 0.5, 0.0);
    QxBendWarp flat(0.0f, 0.0f, float(std::numbers::pi / 2));
    // The bend about z divides by the x half size, so a 0 there switches axis 2 off in spite of
    // its quarter turn.
    flat.setHalfSizes(0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(flat.active[2]);
    expectNear(mapForward(flat, {0.5f, 0.5f, 0.5f}), 0.5, 0.5, 0.5, 0.0);
    expectNear(mapInverse(flat, {0.5f, 0.5f, 0.5f}), 0.5, 0.5, 0.5, 0.0);
    // A clone carries the half sizes and flags.
    const auto copy = bend->clone();
    expectNear(mapForward(*copy, {1.0f, 0.0f, 0.0f}), 2.0 / std::numbers::pi,
               2.0 / std::numbers::pi, 0.0, 1e-6);
}

// Where the factor falls below 0.001, inverse no longer undoes forward: at z = 0.6 forward turns x
// = 1 into -0.2, and inverse makes -0.2 / 0.001 = -200 of that.
TEST(TaperWarp, InverseDividesByAtLeastOneThousandth) {
    const QxTaperWarp taper(0.0f, 0.0f, 2.0f);
    // At z = 0.6 the factor 1 - 2 * 0.6 = -0.2 is raised to 0.001.
    expectNear(mapInverse(taper, {1.0f, -0.5f, 0.6f}), 1000.0, -500.0, 0.6, 1e-2);
    // The forward factor is not limited.
    expectNear(mapForward(taper, {1.0f, -0.5f, 0.6f}), -0.2, 0.1, 0.6, 1e-6);
}

TEST(WarpStages, InverseUndoesForwardOnRandomPoints) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<std::unique_ptr<QxDeformer>> stages;
    stages.push_back(std::make_unique<QxTwistWarp>(1.3f, -0.7f, 2.1f));
    // These rates keep the factors far above the 0.001 floor, for instance 1 - 0.4 * 1 = 0.6, so
    // the round trip can hold.
    stages.push_back(std::make_unique<QxTaperWarp>(0.3f, -0.2f, 0.4f));
    // An amount below 1 leaves something to undo: 0.9 still keeps 1 - 0.9 = 0.1 of the distance in
    // the middle plane.
    auto wring = std::make_unique<QxWringWarp>(0.6f, -0.5f, 0.9f);
    wring->setHalfSizes(1.0f, 0.8f, 1.2f);
    stages.push_back(std::move(wring));
    for (const auto& stage : stages) {
        const auto copy = stage->clone();
        for (int i = 0; i < 200; ++i) {
            const Point p = {coordinate(random), coordinate(random), coordinate(random)};
            const Point q = mapForward(*copy, p);
            expectNear(mapInverse(*copy, q), p.x, p.y, p.z, 1e-5);
        }
    }
}

TEST(WringWarp, ActsOnlyInsideTheHalfSize) {
    QxWringWarp wring(0.0f, 0.0f, 0.5f);
    wring.setHalfSizes(1.0f, 1.0f, 1.0f);
    // Middle plane: full squeeze; at and beyond the half size: none.
    expectNear(mapForward(wring, {1.0f, 2.0f, 0.0f}), 0.5, 1.0, 0.0, 1e-7);
    expectNear(mapForward(wring, {1.0f, 2.0f, 1.0f}), 1.0, 2.0, 1.0, 0.0);
    expectNear(mapForward(wring, {1.0f, 2.0f, -1.5f}), 1.0, 2.0, -1.5, 0.0);
    // Without half sizes nothing is active.
    const QxWringWarp unsized(0.5f, 0.5f, 0.5f);
    expectNear(mapForward(unsized, {1.0f, 2.0f, 0.0f}), 1.0, 2.0, 0.0, 0.0);
}

TEST(WringWarp, FullSqueezeInverseStaysFinite) {
    // An amount of 1 squeezes the middle plane to the axis; mapping back must
    // not divide by zero (a NaN would poison the field sum).
    QxWringWarp wring(0.0f, 0.0f, 1.0f);
    wring.setHalfSizes(1.0f, 1.0f, 1.0f);
    float x = 0.25f, y = -0.5f, z = 0.0f;
    wring.inverse(x, y, z);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
    // The middle plane's factor is 1 - 1 = 0 and is raised to 0.001 for the division, so 0.25 /
    // 0.001 = 250 and -0.5 / 0.001 = -500.
    EXPECT_FLOAT_EQ(x, 250.0f);
    EXPECT_FLOAT_EQ(y, -500.0f);
}

TEST(WarpStages, ValuesWithinTheToleranceLeavePointsAloneBothWays) {
    std::vector<std::unique_ptr<QxDeformer>> stages;
    auto bend = std::make_unique<QxBendWarp>(4e-5f, -4e-5f, 4e-5f);
    // The half sizes are set so that the small angles alone, not a missing size, keep the bend
    // inactive. The wring below needs the same.
    bend->setHalfSizes(1.0f, 1.0f, 1.0f);
    stages.push_back(std::move(bend));
    stages.push_back(std::make_unique<QxTwistWarp>(4e-5f, -4e-5f, 4e-5f));
    stages.push_back(std::make_unique<QxTaperWarp>(-4e-5f, 4e-5f, 4e-5f));
    auto wring = std::make_unique<QxWringWarp>(4e-5f, 4e-5f, -4e-5f);
    wring->setHalfSizes(1.0f, 1.0f, 1.0f);
    stages.push_back(std::move(wring));
    const std::vector<Point> points = {{0.5f, -0.25f, 0.75f}, {-0.9f, 0.1f, 0.0f}, {0, 0, 0}};
    for (std::size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "stage " << i);
        for (const Point& p : points) {
            expectNear(mapForward(*stages[i], p), p.x, p.y, p.z, 0.0);
            expectNear(mapInverse(*stages[i], p), p.x, p.y, p.z, 0.0);
        }
    }
}
