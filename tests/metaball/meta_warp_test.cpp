/*
 * Checks a warp from the outside: parameter triples are assigned, rebuild turns them into stages,
 * and sample points go through mapForward and mapInverse against hand-worked results. Fields and
 * stages are separate state, so the tests rebuild after assigning fields and before mapping. The
 * two static functions that take the owning pointer may delete the warp and leave that pointer
 * null, which is why the tests look at the pointer afterwards.
 */
#include "metaball/QxMetaWarp.h"
#include "tests/metaball/warp_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

using warp_test::Point;
using warp_test::mapForward;
using warp_test::mapInverse;
using warp_test::expectNear;

bool isFinite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

TEST(MetaWarp, NeutralWarpMapsToItselfAndRebuildOrDropDeletesIt) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->setSize(2.0f, 2.0f, 2.0f);
    EXPECT_FALSE(warp->hasStages());
    expectNear(mapForward(*warp, {0.3f, -1.0f, 2.0f}), 0.3, -1.0, 2.0, 0.0);
    expectNear(mapInverse(*warp, {0.3f, -1.0f, 2.0f}), 0.3, -1.0, 2.0, 0.0);

    // Parameters within the activity tolerance count as neutral.
    warp->move = {1e-5f, 0.0f, 0.0f};
    warp->expand = {1.00001f, 1.0f, 1.0f};
    warp->twist = {0.0f, -4e-5f, 0.0f};
    warp->rebuild();
    EXPECT_FALSE(warp->hasStages());
    ASSERT_NE(warp, nullptr);

    // This call takes the owning pointer and clears it when no stage is left, whereas the plain
    // rebuild above kept the neutral warp alive. Raw pointers to the warp taken earlier dangle
    // after such a call.
    QxMetaWarp::rebuildOrDrop(warp);
    EXPECT_EQ(warp, nullptr);
    QxMetaWarp::rebuildOrDrop(warp); // a null warp stays null
    EXPECT_EQ(warp, nullptr);
}

TEST(MetaWarp, AffineStepsComposeInDialogOrder) {
    QxMetaWarp move;
    move.move = {1.0f, 0.0f, 0.0f};
    move.rebuild();
    ASSERT_NE(move.affineStage(), nullptr);
    expectNear(mapForward(move, {0, 0, 0}), 1, 0, 0, 0.0);
    expectNear(mapInverse(move, {1, 0, 0}), 0, 0, 0, 0.0);

    QxMetaWarp turn;
    // Rotation is given in degrees, counted from x towards y for a turn about z.
    turn.rotation = {0.0f, 0.0f, 90.0f};
    turn.rebuild();
    expectNear(mapForward(turn, {1, 0, 0}), 0, 1, 0, 1e-7);
    expectNear(mapInverse(turn, {0, 1, 0}), 1, 0, 0, 1e-7);

    // Shear first, then move.
    QxMetaWarp sheared;
    sheared.size = {2.0f, 2.0f, 2.0f};
    sheared.shear = {0.5f, 0.0f, 0.0f};
    sheared.rebuild();
    expectNear(mapForward(sheared, {0, 1, 0}), 1, 1, 0, 1e-7);
    sheared.move = {1.0f, 0.0f, 0.0f};
    // A second rebuild has to start from the fields again. Were it to add to the earlier matrix,
    // the shear would count twice and x would be 3, not 2.
    sheared.rebuild();
    const Point image = mapForward(sheared, {0, 1, 0});
    expectNear(image, 2, 1, 0, 1e-7);
    expectNear(mapInverse(sheared, image), 0, 1, 0, 1e-7);

    // Expand before rotation: an x stretch ends up along y.
    QxMetaWarp stretched;
    stretched.expand = {2.0f, 1.0f, 1.0f};
    stretched.rotation = {0.0f, 0.0f, 90.0f};
    stretched.rebuild();
    // (1, 0, 0) is stretched to (2, 0, 0) and then turned to (0, 2, 0). In the other order the
    // point would already lie on y, the x stretch would miss it, and y would stay 1.
    expectNear(mapForward(stretched, {1, 0, 0}), 0, 2, 0, 1e-6);
}

TEST(MetaWarp, SingularShearIsLeftOutOfBothDirections) {
    // 1 + a*b*c = 0 on equal sizes.
    QxMetaWarp warp;
    warp.size = {2.0f, 2.0f, 2.0f};
    // A shear of 0.5 acts as a factor of 1 on these sizes, so a = 1, b = 1, c = -1 and the sum is
    // 0. Such a matrix has no inverse, so the whole shear is dropped, and with no other affine
    // step there is no affine stage.
    warp.shear = {0.5f, 0.5f, -0.5f};
    warp.rebuild();
    EXPECT_TRUE(warp.hasSingularShear());
    EXPECT_EQ(warp.affineStage(), nullptr);
    expectNear(mapInverse(warp, {0.3f, 0.7f, -0.2f}), 0.3, 0.7, -0.2, 0.0);

    // With other affine steps the rest stays exact and finite.
    warp.move = {1.0f, 2.0f, 3.0f};
    warp.rebuild();
    const Point image = mapForward(warp, {0.3f, 0.7f, -0.2f});
    ASSERT_TRUE(isFinite(image));
    expectNear(image, 1.3, 2.7, 2.8, 1e-6);
    expectNear(mapInverse(warp, image), 0.3, 0.7, -0.2, 1e-6);

    QxMetaWarp regular;
    regular.size = {2.0f, 2.0f, 2.0f};
    regular.shear = {0.5f, 0.5f, 0.5f};
    regular.rebuild();
    EXPECT_FALSE(regular.hasSingularShear());
    EXPECT_NE(regular.affineStage(), nullptr);
}

TEST(MetaWarp, FullChainInverseUndoesForwardAndCopiesAreIndependent) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->size = {2.0f, 3.0f, 2.5f};
    warp->move = {0.5f, -1.0f, 0.25f};
    warp->rotation = {10.0f, -20.0f, 35.0f};
    warp->expand = {1.5f, 0.8f, 1.2f};
    warp->shear = {0.2f, -0.1f, 0.15f};
    warp->twist = {20.0f, -15.0f, 30.0f};
    warp->taper = {0.1f, 0.15f, -0.2f};
    warp->wring = {0.4f, 0.3f, -0.3f};
    warp->rebuild();
    ASSERT_NE(warp->affineStage(), nullptr);
    ASSERT_NE(warp->taperStage(), nullptr);
    ASSERT_NE(warp->twistStage(), nullptr);
    ASSERT_NE(warp->wringStage(), nullptr);
    EXPECT_EQ(warp->bendStage(), nullptr);

    // Both copies are taken while the original lives and used after it is destroyed, so stages
    // shared with it would show up. A tolerance of 0 asks for the same floats from all three.
    const QxMetaWarp copy(*warp);
    const std::unique_ptr<QxDeformer> clone = warp->clone();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-0.8f, 0.8f);
    std::vector<Point> points;
    std::vector<Point> images;
    for (int i = 0; i < 200; ++i) {
        const Point p = {coordinate(random), coordinate(random), coordinate(random)};
        const Point q = mapForward(*warp, p);
        expectNear(mapInverse(*warp, q), p.x, p.y, p.z, 2e-5);
        points.push_back(p);
        images.push_back(q);
    }
    warp.reset();
    for (size_t i = 0; i < points.size(); ++i) {
        const Point a = mapForward(copy, points[i]);
        const Point b = mapForward(*clone, points[i]);
        expectNear(a, images[i].x, images[i].y, images[i].z, 0.0);
        expectNear(b, images[i].x, images[i].y, images[i].z, 0.0);
    }
}

TEST(MetaWarp, ResizeKeepsTwistAndTaperTotals) {
    auto warp = std::make_unique<QxMetaWarp>();
    // The z size of 0 is the special case: scaling its rates by old over new size, 0 / 4, would
    // wipe them out.
    warp->size = {2.0f, 2.0f, 0.0f};
    warp->twist = {10.0f, 0.0f, 30.0f};
    warp->taper = {0.4f, 0.2f, 0.6f};
    warp->bend = {0.0f, 0.0f, 90.0f};
    warp->rebuild();
    QxMetaWarp::resize(warp, 4.0f, 4.0f, 4.0f);
    ASSERT_NE(warp, nullptr);
    // Twist and taper are rates per unit length, so their product with the size is kept: 10 * 2 =
    // 5 * 4 for the twist and 0.4 * 2 = 0.2 * 4 for the taper.
    EXPECT_FLOAT_EQ(warp->twist[0], 5.0f);
    EXPECT_FLOAT_EQ(warp->taper[0], 0.2f);
    EXPECT_FLOAT_EQ(warp->taper[1], 0.1f);
    // An axis whose old size was 0 keeps its rates.
    EXPECT_FLOAT_EQ(warp->twist[2], 30.0f);
    EXPECT_FLOAT_EQ(warp->taper[2], 0.6f);
    EXPECT_EQ(warp->size, (QxMetaWarp::Triple{4.0f, 4.0f, 4.0f}));
    // The stages follow: the bend takes the new half sizes.
    ASSERT_NE(warp->bendStage(), nullptr);
    EXPECT_FLOAT_EQ(warp->bendStage()->half[0], 2.0f);
    EXPECT_NEAR(warp->taperStage()->rate[0], 0.2f, 1e-7);

    // A warp left with nothing active after resizing is dropped.
    auto neutral = std::make_unique<QxMetaWarp>();
    QxMetaWarp::resize(neutral, 4.0f, 4.0f, 4.0f);
    EXPECT_EQ(neutral, nullptr);
}
