/*
 * Checks how the render scene context turns a point into a spot size and how it stores a footprint
 * for each part. A call of setSpotSizeReference fixes eye, base size and target, and later size
 * queries depend on that state, including what a parallel reference leaves in place. Footprints
 * are set and cleared separately.
 */
#include "figures/groups/QxPart.h"
#include "render/engine/QxRenderSceneContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct SceneContextSpotCase {
    const char* name;
    Qx3DPoint point;
    double expected;
};

class QxRenderSceneContextSpotTest : public ::testing::TestWithParam<SceneContextSpotCase> {};

// With the target 10 in front of the eye and base size 2, the size is 2 * depth / 10 and never
// less than 2. Depth counts along the view axis: (10, 0, 40) gives 8, where the straight distance
// of about 41.2 would give more.
TEST_P(QxRenderSceneContextSpotTest, GrowsWithTheDepthBeyondTheReference) {
    QxRenderSceneContext context;
    context.setSpotSizeReference({0, 0, 0}, false, 2.0, {0, 0, 10});
    EXPECT_FALSE(context.isParallel());
    EXPECT_DOUBLE_EQ(context.getReferenceDistance(), 10.0);
    EXPECT_DOUBLE_EQ(context.getSpotSizeAtPoint(GetParam().point), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, QxRenderSceneContextSpotTest,
    ::testing::Values(SceneContextSpotCase{"NearerThanTheTarget", {0, 0, 5}, 2.0},
                      SceneContextSpotCase{"BehindTheEye", {0, 0, -50}, 2.0},
                      SceneContextSpotCase{"ThreeTimesTheDistance", {0, 0, 30}, 6.0},
                      SceneContextSpotCase{"AtTheTarget", {0, 0, 10}, 2.0},
                      SceneContextSpotCase{"FarAndOffAxis", {10, 0, 40}, 8.0}),
    [](const ::testing::TestParamInfo<SceneContextSpotCase>& info) { return info.param.name; });

TEST(QxRenderSceneContext, ATargetOnTheEyeMakesItParallel) {
    QxRenderSceneContext context;
    // Eye and target are only 1e-6 apart, too close to give a view direction or a distance to
    // divide by, so the base size applies everywhere.
    context.setSpotSizeReference({1, 2, 3}, false, 2.0, {1, 2, 3 + 1e-6});
    EXPECT_TRUE(context.isParallel());
    const std::vector<Qx3DPoint> points = {{0, 0, 0}, {1, 2, 3}, {0, 0, 500}, {-300, 7, -9}};
    for (const Qx3DPoint& p : points) {
        EXPECT_DOUBLE_EQ(context.getSpotSizeAtPoint(p), 2.0);
    }
}

TEST(QxRenderSceneContext, AParallelReferenceKeepsTheOldTarget) {
    QxRenderSceneContext context;
    context.setSpotSizeReference({0, 0, 0}, false, 2.0, {0, 0, 10});
    // The parallel call replaces the base size but ignores the target passed with it, so the
    // distance stays 10 and the target z stays 10.
    context.setSpotSizeReference({5, 5, 5}, true, 3.0, {0, 0, 0});
    EXPECT_TRUE(context.isParallel());
    EXPECT_DOUBLE_EQ(context.getBaseSize(), 3.0);
    EXPECT_DOUBLE_EQ(context.getReferenceDistance(), 10.0);
    EXPECT_DOUBLE_EQ(context.getTarget().z, 10.0);
    EXPECT_DOUBLE_EQ(context.getSpotSizeAtPoint({0, 0, 100}), 3.0);
    // A perspective reference afterwards measures from the new eye again.
    context.setSpotSizeReference({0, 0, 0}, false, 1.0, {0, 0, 4});
    // Depth 8 over the new reference distance 4 doubles the base size 1.
    EXPECT_FALSE(context.isParallel());
    EXPECT_DOUBLE_EQ(context.getSpotSizeAtPoint({0, 0, 8}), 2.0);
}

TEST(QxRenderSceneContext, PartFootprintsDefaultToNone) {
    QxRenderSceneContext context;
    QxPart first;
    QxPart second;
    // A part without a stored footprint reads as infinite, the value of noPixelFootprint, so a
    // lookup needs no separate test for presence.
    EXPECT_TRUE(std::isinf(context.getPartFootprint(&first)));
    context.setPartFootprint(&first, 0.25);
    EXPECT_DOUBLE_EQ(context.getPartFootprint(&first), 0.25);
    EXPECT_EQ(context.getPartFootprint(&second), noPixelFootprint);
    context.clearPartFootprints();
    EXPECT_EQ(context.getPartFootprint(&first), noPixelFootprint);
}

TEST(QxRenderSceneContext, OneContextForTheProgram) {
    // Comparing addresses shows that repeated calls return the same object and not equal copies.
    EXPECT_EQ(&renderSceneContext(), &renderSceneContext());
}

} // namespace
