#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "render/primitives/QxSphereRayPrimitive.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

namespace {

// A unit sphere at (0, 0, 0) unless told otherwise.
struct SphereScene {
    explicit SphereScene(const Qx3DPoint& centre = {0, 0, 0}, float radius = 1.0f)
        : figure(centre, &look.material), primitive(figure, radius * radius) {
        figure.setRadius(radius);
    }
    RenderTestMaterial look;
    QxPointFigure figure;
    QxSphereRayPrimitive primitive;
};

TEST(QxSphereRayPrimitive, RayFromOutsideGetsTheNearCrossing) {
    SphereScene scene({0, 0, 0}, 2.0f);
    const RenderViewHit hit = castViewRay(scene.primitive, {0, 0, 10}, {0, 0, -2});
    ASSERT_TRUE(hit.hit);
    EXPECT_DOUBLE_EQ(hit.t, 4.0);
    EXPECT_EQ(hit.geometricNormal, Qx3DPoint(0, 0, 1));
    EXPECT_EQ(hit.shadingNormal, Qx3DPoint(0, 0, 1));
    EXPECT_EQ(hit.material, &scene.look.material);
    EXPECT_EQ(hit.sample.material, &scene.look.material);
}

TEST(QxSphereRayPrimitive, RayFromInsideOrOnTheSurfaceGetsTheFarCrossing) {
    SphereScene scene;
    const RenderViewHit inside = castViewRay(scene.primitive, {0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(inside.hit);
    EXPECT_DOUBLE_EQ(inside.t, 1.0);
    EXPECT_EQ(inside.geometricNormal, Qx3DPoint(1, 0, 0)); // outward, along the ray
    const RenderViewHit onSurface = castViewRay(scene.primitive, {-1, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(onSurface.hit);
    EXPECT_DOUBLE_EQ(onSurface.t, 2.0);
    EXPECT_FALSE(castViewRay(scene.primitive, {2, 0, 0}, {1, 0, 0}).hit); // behind
}

TEST(QxSphereRayPrimitive, TangentRayIsAHitWithOneParameter) {
    SphereScene scene;
    const RenderViewHit hit = castViewRay(scene.primitive, {-5, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(hit.hit);
    EXPECT_DOUBLE_EQ(hit.t, 5.0);
    EXPECT_EQ(hit.geometricNormal, Qx3DPoint(0, 1, 0));
    EXPECT_FALSE(castViewRay(scene.primitive, {-5, 1.000001, 0}, {1, 0, 0}).hit);
}

TEST(QxSphereRayPrimitive, ShadowWalkGivesNearThenFarThenNothing) {
    SphereScene scene;
    const Qx3DPoint origin(-5, 0, 0);
    const Qx3DPoint segment(10, 0, 0);
    const double bounds[3] = {0.0, 0.4 + 5e-5, 0.6 + 5e-5};
    const double expected[2] = {0.4, 0.6};
    for (int i = 0; i < 3; ++i) {
        const RenderShadowHit got = castShadowRay(scene.primitive, origin, segment, bounds[i]);
        if (i < 2) {
            ASSERT_TRUE(got.hit) << i;
            EXPECT_NEAR(got.t, expected[i], 1e-12);
            EXPECT_EQ(got.transmission[0], 0.0); // opaque material
        } else {
            EXPECT_FALSE(got.hit);
        }
    }
}

TEST(QxSphereRayPrimitive, HoleOnTheNearSideShowsTheFarSide) {
    SphereScene scene;
    addRenderHoleBinding(scene.look, 1);
    const RenderViewHit far = castViewRay(scene.primitive, {0, 0, 5}, {0, 0, -1});
    ASSERT_TRUE(far.hit);
    EXPECT_DOUBLE_EQ(far.t, 6.0);
    EXPECT_EQ(far.geometricNormal, Qx3DPoint(0, 0, -1));
    ASSERT_EQ(renderHoleCalls().size(), 2u);
    EXPECT_EQ(renderHoleCalls()[1], Qx3DPoint(0, 0, -1));

    renderHolesLeft() = 2;
    EXPECT_FALSE(castViewRay(scene.primitive, {0, 0, 5}, {0, 0, -1}).hit);
    // From inside only the far side is left: one hole refuses the hit.
    renderHolesLeft() = 1;
    EXPECT_FALSE(castViewRay(scene.primitive, {0, 0, 0}, {0, 0, -1}).hit);
}

TEST(QxSphereRayPrimitive, BoxAndRecordBoxOfAGroupedPoint) {
    SphereScene scene({1, 2, 3}, 0.5f);
    double box[6];
    scene.primitive.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    const double expected[6] = {1.5, 2.5, 3.5, 0.5, 1.5, 2.5};
    for (int k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(box[k], expected[k]);
    }
    scene.look.addBinding(1).getCrossMaterial = toPluginEntryPoint(&renderHeadRecorder);
    ASSERT_TRUE(castViewRay(scene.primitive, {1, 2, 10}, {0, 0, -1}).hit);
    EXPECT_EQ(renderSeenHead().hasTransform, 0);
    EXPECT_DOUBLE_EQ(renderSeenHead().boxMin[0], 0.5);
    EXPECT_DOUBLE_EQ(renderSeenHead().boxMax[2], 3.5);

    QxGroupNode group;
    const double shift[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
    const double back[16] = {1, 0, 0, -10, 0, 1, 0, -20, 0, 0, 1, -30, 0, 0, 0, 1};
    group.worldToPosed = Qx3DTMatrix(shift);
    group.posedToWorld = Qx3DTMatrix(back);
    scene.figure.setGroup(&group);
    ASSERT_TRUE(castViewRay(scene.primitive, {1, 2, 10}, {0, 0, -1}).hit);
    scene.figure.setGroup(nullptr);
    const QxShadingRecord& head = renderSeenHead();
    EXPECT_EQ(head.hasTransform, 1);
    const double centre[3] = {11, 22, 33};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(head.boxMin[k], centre[k]);
        EXPECT_DOUBLE_EQ(head.boxMax[k], centre[k]);
    }
}

TEST(QxSphereRayPrimitive, FollowsTheFigureAndTransformsIt) {
    SphereScene scene;
    scene.figure.setPoint({0, 0, 3});
    const RenderViewHit moved = castViewRay(scene.primitive, {0, 0, 10}, {0, 0, -1});
    ASSERT_TRUE(moved.hit);
    EXPECT_DOUBLE_EQ(moved.t, 6.0);
    const double shift[16] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_TRUE(scene.primitive.transform(Qx3DTMatrix(shift)));
    EXPECT_EQ(scene.figure.getPoint(), Qx3DPoint(5, 0, 3));
    EXPECT_TRUE(scene.primitive.hasMultipleHits());
    EXPECT_FALSE(scene.primitive.isTriangle());
}

} // namespace
