/*
 * Checks the ray primitive of a point figure's sphere by casting single view and shadow rays at it
 * and comparing crossings, normals, boxes and plug-in records with values worked out by hand. The
 * tests share a small fixture that ties a material, a figure and a primitive together. The first
 * ones use the primitive as constructed, reading its figure. The later ones settle it, directly or
 * through a scene build, and expect the same hits from its own copies. Hole and head recorders
 * keep their state outside the fixture, so a test reads or resets them between casts.
 */
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "render/primitives/QxSphereRayPrimitive.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// A unit sphere at (0, 0, 0) unless told otherwise.
struct SphereScene {
    explicit SphereScene(const Qx3DPoint& centre = {0, 0, 0}, float radius = 1.0f)
        : figure(centre, &look.material), primitive(figure, radius * radius) {
        // The primitive was handed the squared radius, the figure gets the plain one, and both
        // must come from the same value: 0.5 gives 0.25 there and 0.5 here.
        figure.setRadius(radius);
    }
    // Declaration order is construction order: the figure takes the address of this material and
    // the primitive takes the figure, so the three must stay in this order.
    RenderTestMaterial look;
    QxPointFigure figure;
    QxSphereRayPrimitive primitive;
};

TEST(QxSphereRayPrimitive, RayFromOutsideGetsTheNearCrossing) {
    SphereScene scene({0, 0, 0}, 2.0f);
    const RenderViewHit hit = castViewRay(scene.primitive, {0, 0, 10}, {0, 0, -2});
    ASSERT_TRUE(hit.hit);
    // The direction is not of unit length and t counts in its lengths: from z = 10 to the near
    // side at z = 2 is 8 units, at 2 per step gives 4.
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
    // The origin itself is a crossing at t = 0, which must not be reported, or a ray leaving the
    // surface would hit where it starts.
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
    // Just past the rim the ray's distance from the centre exceeds the radius, so there is no
    // crossing at all.
    EXPECT_FALSE(castViewRay(scene.primitive, {-5, 1.000001, 0}, {1, 0, 0}).hit);
}

TEST(QxSphereRayPrimitive, ShadowWalkGivesNearThenFarThenNothing) {
    SphereScene scene;
    const Qx3DPoint origin(-5, 0, 0);
    const Qx3DPoint segment(10, 0, 0);
    // Each bound lies a little past the crossing before it, so the walk cannot return the same one
    // twice. The segment runs from x = -5 to 5, which puts x = -1 at 0.4 and x = 1 at 0.6.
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
    // The near side at t = 4 is refused, so the hit moves on to z = -1 at t = 6, with the normal
    // still pointing outward.
    EXPECT_DOUBLE_EQ(far.t, 6.0);
    EXPECT_EQ(far.geometricNormal, Qx3DPoint(0, 0, -1));
    ASSERT_EQ(renderHoleCalls().size(), 2u);
    EXPECT_EQ(renderHoleCalls()[1], Qx3DPoint(0, 0, -1));

    // The casts use up the count, so it is set anew before each one. Two holes refuse both sides
    // and leave nothing to hit.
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
    // The box comes back with its upper corner first: centre plus radius, then centre minus
    // radius.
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
    // The shift sits in the last column of each row, and the second matrix undoes the first.
    const double shift[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
    const double back[16] = {1, 0, 0, -10, 0, 1, 0, -20, 0, 0, 1, -30, 0, 0, 0, 1};
    group.worldToPosed = Qx3DTMatrix(shift);
    group.posedToWorld = Qx3DTMatrix(back);
    scene.figure.setGroup(&group);
    // The ray still aims at the ungrouped centre and hits: the group changes what the record says,
    // not where the sphere is tested.
    ASSERT_TRUE(castViewRay(scene.primitive, {1, 2, 10}, {0, 0, -1}).hit);
    // The group is a local destroyed before the scene, so the figure must let go of it here. The
    // record was already filled by the cast.
    scene.figure.setGroup(nullptr);
    const QxShadingRecord& head = renderSeenHead();
    EXPECT_EQ(head.hasTransform, 1);
    // With a group the record's box shrinks to one point, the centre moved by the shift: (1, 2, 3)
    // + (10, 20, 30), without the radius.
    const double centre[3] = {11, 22, 33};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(head.boxMin[k], centre[k]);
        EXPECT_DOUBLE_EQ(head.boxMax[k], centre[k]);
    }
}

TEST(QxSphereRayPrimitive, FollowsTheFigureAndTransformsIt) {
    SphereScene scene;
    // The figure moves after the primitive was built. An unsettled primitive must see the new
    // centre: the top is now at z = 4, so t = 6.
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

// A settled sphere (the scene build's copies of the centre, 1 / radius and
// material) gives every view and shadow hit of the sphere that reads its
// figure, to the bit.
TEST(QxSphereRayPrimitive, SettledSphereHitsAsTheFigureDoes) {
    const Qx3DPoint centre(0.3, -1.7, 2.1);
    SphereScene read(centre, 0.37f);
    SphereScene settled(centre, 0.37f);
    settled.primitive.settle();
    struct Ray {
        Qx3DPoint origin, direction;
    };
    const Ray rays[] = {
        {{0.3, -1.7, 9.0}, {0.01, 0.02, -1.3}}, // through, from outside
        {{0.31, -1.69, 2.1}, {1.0, 0.3, 0.2}},  // from inside
        {{-4.0, -1.33, 2.1}, {2.0, 0.0, 0.0}},  // near the rim
        {{0.5, -1.5, 2.3}, {-1.0, -1.0, -1.0}}, // across a cap
        {{4.0, 4.0, 4.0}, {-0.6, -1.1, -0.3}},  // oblique
    };
    int hits = 0;
    for (std::size_t i = 0; i < std::size(rays); ++i) {
        const RenderViewHit a = expectSameViewHit(read.primitive, settled.primitive, rays[i].origin,
                                                  rays[i].direction, &settled.look.material, i);
        if (!a.hit)
            continue;
        ++hits;
        const Qx3DPoint segment = rays[i].direction * 8.0;
        // The segment is 8 directions long, so a view hit at t lies at t / 8 on it. The second
        // start is just past that hit and asks for whatever crossing is left.
        for (const double from : {0.0, a.t / 8.0 + 1e-9}) {
            const RenderShadowHit c = castShadowRay(read.primitive, rays[i].origin, segment, from);
            const RenderShadowHit d =
                castShadowRay(settled.primitive, rays[i].origin, segment, from);
            // Exact equality is meant here, not nearness: the copies must lead to the same bits.
            ASSERT_EQ(c.hit, d.hit) << i << " " << from;
            EXPECT_EQ(c.t, d.t) << i;
            EXPECT_EQ(c.geometricNormal, d.geometricNormal) << i;
            EXPECT_EQ(c.transmission[0], d.transmission[0]) << i;
        }
    }
    // The last ray passes about 0.58 from the centre, outside the radius of 0.37. The count keeps
    // the loop from passing with every ray a miss.
    EXPECT_EQ(hits, 4);
    const QxRayShape a = read.primitive.getRayShape();
    const QxRayShape b = settled.primitive.getRayShape();
    EXPECT_EQ(a.points[0], b.points[0]);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.firstRead, &read.figure.getPoint());
    EXPECT_EQ(b.firstRead, nullptr); // the test reads only the primitive
}

// The figure moves through the primitive's transform: a settled sphere is
// hit where it now is, and no longer where it was.
TEST(QxSphereRayPrimitive, SettledSphereFollowsItsTransform) {
    SphereScene scene;
    scene.primitive.settle();
    const double shift[16] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The transform must move the figure and the settled copy together; were the copy left behind,
    // the casts below would still hit at x = 0.
    EXPECT_TRUE(scene.primitive.transform(Qx3DTMatrix(shift)));
    EXPECT_EQ(scene.figure.getPoint(), Qx3DPoint(5, 0, 0));
    const RenderViewHit moved = castViewRay(scene.primitive, {5, 0, 10}, {0, 0, -1});
    ASSERT_TRUE(moved.hit);
    EXPECT_DOUBLE_EQ(moved.t, 9.0);
    EXPECT_EQ(moved.geometricNormal, Qx3DPoint(0, 0, 1));
    EXPECT_FALSE(castViewRay(scene.primitive, {0, 0, 10}, {0, 0, -1}).hit);
    const RenderShadowHit shadow = castShadowRay(scene.primitive, {5, 0, 10}, {0, 0, -20});
    ASSERT_TRUE(shadow.hit);
    EXPECT_DOUBLE_EQ(shadow.t, 9.0 / 20.0);
    EXPECT_EQ(scene.primitive.getRayShape().points[0], Qx3DPoint(5, 0, 0));
}

// The scene build settles the spheres it files: their tests read no
// figure from then on, and the scene finds the same hit.
TEST(QxSphereRayPrimitive, SceneBuildSettlesItsSpheres) {
    SphereScene sphere({0, 0, 5}, 1.0f);
    const std::vector<QxRayPrimitive*> list{&sphere.primitive};
    QxRenderScene scene;
    scene.computeBounds(list);
    // Computing the bounds does not settle the sphere; only the build that follows does, so the
    // two are checked separately.
    EXPECT_NE(sphere.primitive.getRayShape().firstRead, nullptr);
    scene.build(renderSceneTestPlainCamera(), false);
    EXPECT_EQ(sphere.primitive.getRayShape().firstRead, nullptr);
    const RenderSceneTestHit hit = renderSceneTestNearest(scene, {0, 0, -5}, {0, 0, 1});
    ASSERT_EQ(hit.primitive, &sphere.primitive);
    // The ray starts at z = -5 and meets the sphere's near side, one radius before its centre at z
    // = 5.
    EXPECT_EQ(hit.point, Qx3DPoint(0, 0, 4));
}

} // namespace
