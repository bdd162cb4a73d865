/*
 * Casts view and shadow rays at one capped cylinder and compares distance, normals and material
 * with values worked out by hand. Each test builds its own scene, in which the primitive refers to
 * a line figure and the figure to a test material. Holes are simulated by binding a hole to that
 * material, which makes a chosen number of crossings count as empty. The last test changes the
 * figure after the primitive exists and expects the next ray to notice.
 */
#include "figures/basic/QxLineSegmentFigure.h"
#include "render/primitives/QxCylinderRayPrimitive.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

namespace {

// The segment (0,0,0)-(0,0,10) of radius 1.
struct CylinderScene {
    CylinderScene()
        : figure(Qx3DSegment({0, 0, 0}, {0, 0, 10}), &look.material), primitive(figure, 1.0f) {
        figure.setRadius(1.0f);
    }
    // The order of these members matters: they are built from top to bottom, the figure takes the
    // address of the material and the primitive takes the figure.
    RenderTestMaterial look;
    QxLineSegmentFigure figure;
    QxCylinderRayPrimitive primitive;
};

void expectCylinderPoint(const Qx3DPoint& actual, const Qx3DPoint& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

struct CylinderViewCase {
    const char* name;
    Qx3DPoint origin;
    Qx3DPoint direction;
    bool hit;
    // Measured in lengths of `direction`, which need not be a unit vector. It is not compared when
    // no hit is expected, nor is the normal.
    double t;
    Qx3DPoint normal;
};

class QxCylinderRayPrimitiveViewTest : public ::testing::TestWithParam<CylinderViewCase> {};

TEST_P(QxCylinderRayPrimitiveViewTest, ReportsTheFirstCrossingWithItsOutwardNormal) {
    CylinderScene scene;
    const CylinderViewCase& c = GetParam();
    const RenderViewHit hit = castViewRay(scene.primitive, c.origin, c.direction);
    ASSERT_EQ(hit.hit, c.hit);
    if (c.hit) {
        EXPECT_NEAR(hit.t, c.t, 1e-12);
        expectCylinderPoint(hit.geometricNormal, c.normal);
        expectCylinderPoint(hit.shadingNormal, c.normal);
        EXPECT_EQ(hit.material, &scene.look.material);
    }
}

// At y = 0.6 the unit circle is reached at x = 0.8, so a ray from x = 5 travels 5 - 0.8 = 4.2.
// With a direction twice as long the same point has t = 2.1.
INSTANTIATE_TEST_SUITE_P(
    Rays, QxCylinderRayPrimitiveViewTest,
    ::testing::Values(
        CylinderViewCase{"SideFromOutside", {5, 0.6, 5}, {-1, 0, 0}, true, 4.2, {0.8, 0.6, 0}},
        CylinderViewCase{"LongDirection", {5, 0.6, 5}, {-2, 0, 0}, true, 2.1, {0.8, 0.6, 0}},
        CylinderViewCase{"DownTheAxisOnlyCaps", {0.5, 0, 20}, {0, 0, -1}, true, 10.0, {0, 0, 1}},
        CylinderViewCase{"FromInside", {0, 0, 5}, {1, 0, 0}, true, 1.0, {1, 0, 0}},
        CylinderViewCase{"ThroughTheAxis", {-5, 0, 5}, {1, 0, 0}, true, 4.0, {-1, 0, 0}},
        CylinderViewCase{"BesideTheExtent", {-5, 0, 12}, {1, 0, 0}, false, 0.0, {}},
        CylinderViewCase{"RimIsNotACap", {1, 0, 20}, {0, 0, -1}, false, 0.0, {}},
        CylinderViewCase{"StartCapFromBelow", {0.2, 0.1, -3}, {0, 0, 1}, true, 3.0, {0, 0, -1}},
        CylinderViewCase{"Behind", {5, 0, 5}, {1, 0, 0}, false, 0.0, {}}),
    [](const ::testing::TestParamInfo<CylinderViewCase>& info) { return info.param.name; });

TEST(QxCylinderRayPrimitive, ShadowWalkGivesEntryThenExitThenNothing) {
    CylinderScene scene;
    const Qx3DPoint origin(-5, 0, 5);
    const Qx3DPoint segment(10, 0, 0);
    double t = 0.0;
    // The ray runs from x = -5 over a length of 10. It enters at x = -1, after 4 / 10, and leaves
    // at x = 1, after 6 / 10.
    const double expected[2] = {0.4, 0.6};
    for (int i = 0; i < 3; ++i) {
        const RenderShadowHit got = castShadowRay(scene.primitive, origin, segment, t);
        t = got.t;
        if (i < 2) {
            ASSERT_TRUE(got.hit) << i;
            EXPECT_NEAR(t, expected[i], 1e-12);
            expectCylinderPoint(got.geometricNormal, Qx3DPoint(i == 0 ? -1 : 1, 0, 0));
            // Steps just past the crossing, so that the next cast finds the following one and not
            // the same one again.
            t += 5e-5;
        } else {
            EXPECT_FALSE(got.hit);
        }
    }
}

TEST(QxCylinderRayPrimitive, HoleOnTheEnteringWallShowsTheFarWall) {
    CylinderScene scene;
    // One crossing counts as a hole, so the near wall is skipped and the far one at x = -0.8 is
    // hit, at 5 + 0.8 = 5.8. Its normal still points outward, although the ray meets it from
    // inside.
    addRenderHoleBinding(scene.look, 1);
    const RenderViewHit far = castViewRay(scene.primitive, {5, 0.6, 5}, {-1, 0, 0});
    ASSERT_TRUE(far.hit);
    EXPECT_NEAR(far.t, 5.8, 1e-12);
    expectCylinderPoint(far.geometricNormal, {-0.8, 0.6, 0});
    expectCylinderPoint(far.shadingNormal, {-0.8, 0.6, 0});

    // Now both walls are holes and nothing is left to hit.
    renderHolesLeft() = 2;
    EXPECT_FALSE(castViewRay(scene.primitive, {5, 0.6, 5}, {-1, 0, 0}).hit);
    EXPECT_EQ(renderHoleCalls().size(), 4u); // two calls each time, no third
}

// The ray meets the top at x = 0.85 + 10 * 0.01 = 0.95, inside the rim, and reaches x = 1 at z =
// 5. Its direction is within the cone, as 1 / sqrt(1.0001) is about 0.99995.
TEST(QxCylinderRayPrimitive, HoleOnTheCapOfANearAxisRayIsAMiss) {
    CylinderScene scene;
    // Enters through the top cap, leaves through the side: the side is never
    // tried within the 0.9999 cone.
    const RenderViewHit plain = castViewRay(scene.primitive, {0.85, 0, 20}, {0.01, 0, -1});
    ASSERT_TRUE(plain.hit);
    expectCylinderPoint(plain.geometricNormal, {0, 0, 1});
    addRenderHoleBinding(scene.look, 1);
    EXPECT_FALSE(castViewRay(scene.primitive, {0.85, 0, 20}, {0.01, 0, -1}).hit);
}

TEST(QxCylinderRayPrimitive, FollowsTheFigureAndItsBox) {
    CylinderScene scene;
    double box[6];
    scene.primitive.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The segment ends at z = 10, and the box adds the radius along the axis too: 10 + 1 = 11.
    EXPECT_DOUBLE_EQ(box[2], 11.0);
    EXPECT_DOUBLE_EQ(box[3], -1.0);
    // Shortens the segment through the figure alone. The ray at z = 5 now passes above the end at
    // z = 4, so the primitive must read the figure when it is cast.
    scene.figure.getSegment().getEnd() = Qx3DPoint(0, 0, 4);
    EXPECT_FALSE(castViewRay(scene.primitive, {-5, 0, 5}, {1, 0, 0}).hit);
    // Start and end coincide, which leaves no axis direction; such a cylinder is never hit.
    scene.figure.getSegment().getEnd() = Qx3DPoint(0, 0, 0);
    EXPECT_FALSE(castViewRay(scene.primitive, {0, 0, 5}, {0, 0, -1}).hit); // degenerate
}

} // namespace
