/*
 * Checks the scene's ray queries, section plane, screen grid and clipping on a few triangles
 * placed by hand, so that each expected hit can be worked out on paper. RenderSceneTestWorld owns
 * the triangles: a test adds them, sets the section plane if it needs one, calls build and then
 * asks its questions. Primary rays are given as pixels of the plain camera, where pixel and world
 * x, y agree, and other rays as an origin and a direction. Most expectations are the z of the wall
 * that is found.
 */
#include "render_scene_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Primitives and the scene over them, built for the plain camera.
struct RenderSceneTestWorld {
    // Held by pointer so that a triangle keeps its address while the vector grows: add hands out
    // references and the scene is given raw pointers. Standing before the scene, the triangles are
    // also destroyed after it.
    std::vector<std::unique_ptr<RenderSceneTestTriangle>> owned;
    QxRenderScene scene;

    RenderSceneTestTriangle& add(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                                 double opacity = 1.0) {
        owned.push_back(std::make_unique<RenderSceneTestTriangle>(a, b, c, opacity));
        return *owned.back();
    }
    // A square across the whole plain view at depth z.
    void addWall(double z, double opacity = 1.0) {
        // The wall is a single triangle whose long side runs along x + y = 90. Rays must stay
        // below that sum: (32, 24) gives 56 and is well inside.
        add({-10, -10, z}, {100, -10, z}, {-10, 100, z}, opacity);
    }
    void build(const QxRenderCameraValues& camera = renderSceneTestPlainCamera()) {
        std::vector<QxRayPrimitive*> list;
        for (const auto& p : owned) {
            list.push_back(p.get());
        }
        // The bounds go first, as build works within them. A triangle added after this call is not
        // in the scene until build runs again.
        scene.computeBounds(list);
        scene.build(camera, true);
    }
};

TEST(QxRenderScene, UpwardRayJustAboveALoneTriangleFindsNothing) {
    RenderSceneTestWorld world;
    // The triangle lies in z = 0 and both rays start 0.005 above it. Its box is flat, so a hit
    // behind the start must be turned down by its distance and not merely by the box.
    world.add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    world.build();
    EXPECT_EQ(renderSceneTestNearest(world.scene, {0.2, 0.2, 0.005}, {0, 0, 1}).primitive, nullptr);
    EXPECT_NE(renderSceneTestNearest(world.scene, {0.2, 0.2, 0.005}, {0, 0, -1}).primitive,
              nullptr);
}

TEST(QxRenderScene, LastRayLevelPassesThroughMostlyTransparentSurfaces) {
    struct Case {
        double opacity;
        int level;
        double hitZ;
    };
    // The limit is 0.5 and includes 0.5 itself. At level 1 and beyond, a wall of 0.49 is passed
    // and the one at z = 3 is found, while level 0 stops at the same wall at z = 1.
    const Case cases[] = {{0.49, 1, 3.0}, {0.5, 1, 1.0}, {0.49, 0, 1.0}, {0.49, 2, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opacity << " at level " << c.level);
        RenderSceneTestWorld world;
        world.addWall(1.0, c.opacity);
        world.addWall(3.0);
        world.build();
        // The levels in the table are chosen around this default. With a higher maximum, level 1
        // would no longer be the last.
        ASSERT_EQ(world.scene.maxRayLevel, 1);
        const RenderSceneTestHit hit =
            renderSceneTestNearest(world.scene, {5, 5, -1}, {0, 0, 1}, c.level);
        ASSERT_NE(hit.primitive, nullptr);
        EXPECT_NEAR(hit.point.z, c.hitZ, 1e-9);
    }
}

TEST(QxRenderScene, ParallelRayOutsideTheBoxSlabHitsNothing) {
    // The primitive claims the slab 0 <= y <= 1, but its plane x = 0.5 is hit
    // everywhere: only the slab test keeps the ray out.
    struct Case {
        double y;
        bool hit;
    };
    // The slab is widened by 5e-5 on each side: 1.00004 is still inside, while 1.00006 and
    // -0.00006 are out.
    const Case cases[] = {{1.00006, false}, {1.00004, true}, {-0.00006, false}, {0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        RenderSceneTestWorld world;
        // The box is given as maxima, then minima: x is 0.5 throughout, y and z run from 0 to 1.
        world.add({0.5, 0, 0}, {0.5, 1, 0}, {0.5, 0, 1}).claimBox({0.5, 1, 1, 0.5, 0, 0});
        // This triangle cannot stand in for the first one in the rejected cases, because its own
        // edges keep those rays out: at z = 0.25 it covers y from 0 to 0.75.
        world.add({2.0, 0, 0}, {2.0, 1, 0}, {2.0, 0, 1}); // widens the box in x
        world.build();
        const RenderSceneTestHit hit =
            renderSceneTestNearest(world.scene, {-1, c.y, 0.25}, {1, 0, 0});
        EXPECT_EQ(hit.primitive != nullptr && hit.point.x > 0.25, c.hit);
    }
}

TEST(QxRenderScene, RayFromInsideFindsWhatLiesAhead) {
    RenderSceneTestWorld world;
    world.addWall(0.0);
    world.addWall(4.0);
    world.build();
    // Both walls lie on the ray's line and the start is between them, so the wall behind must not
    // be reported in either direction.
    const RenderSceneTestHit up = renderSceneTestNearest(world.scene, {5, 5, 1}, {0, 0, 1});
    ASSERT_NE(up.primitive, nullptr);
    EXPECT_NEAR(up.point.z, 4.0, 1e-9);
    const RenderSceneTestHit down = renderSceneTestNearest(world.scene, {5, 5, 3}, {0, 0, -1});
    ASSERT_NE(down.primitive, nullptr);
    EXPECT_NEAR(down.point.z, 0.0, 1e-9);
}

TEST(QxRenderScene, SectionPlaneCutsPrimaryRays) {
    // The plain camera looks along +z from z = -10; walls at z = 0 and z = 2.
    struct Case {
        const char* name;
        // Coefficients a, b, c, d; the side where ax + by + cz + d is positive is cut away. For
        // {0, 0, -1, 1} that is -z + 1 > 0, or z < 1: the wall at 0 is gone and the one at 2 is
        // found.
        std::array<double, 4> plane;
        bool nearWall;
        std::optional<double> hitZ;
    };
    const Case cases[] = {
        {"camera on the cut side", {0, 0, -1, 1}, true, 2.0},  // cut z < 1
        {"camera on the kept side", {0, 0, 1, -1}, true, 0.0}, // cut z > 1
        {"nothing beyond the plane", {0, 0, 1, -1}, false, std::nullopt},
        {"away from the plane, cut side", {0, 0, 1, 12}, true, std::nullopt}, // cut z > -12
        {"away from the plane, kept side", {0, 0, -1, -12}, true, 0.0},       // cut z < -12
        {"starting on the plane, heading in", {0, 0, 1, 10}, true, std::nullopt},
        {"starting on the plane, heading out", {0, 0, -1, -10}, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSceneTestWorld world;
        if (c.nearWall) {
            world.addWall(0.0);
        }
        world.addWall(2.0);
        world.scene.sectionPlaneOn = true;
        std::copy(c.plane.begin(), c.plane.end(), world.scene.sectionPlane);
        world.build();
        // The ray starts at z = -10. In the last two cases the plane passes through that very
        // point and the expression is 0 there, so the direction decides: z + 10 grows along the
        // ray and all of it is cut, -z - 10 falls and all of it is kept.
        const RenderSceneTestHit hit = renderSceneTestPrimary(world.scene, 20.5, 10.5);
        EXPECT_NEAR(hit.direction.z, 1.0, 1e-12);
        ASSERT_EQ(hit.primitive != nullptr, c.hitZ.has_value());
        if (c.hitZ) {
            EXPECT_NEAR(hit.point.z, *c.hitZ, 1e-9);
            // The plain camera's rays are parallel, so x at the wall is still the pixel's x.
            EXPECT_NEAR(hit.point.x, 20.5, 1e-9);
        }
    }
}

TEST(QxRenderScene, SectionPlaneCutsOtherRays) {
    struct Case {
        const char* name;
        std::array<double, 4> plane;
        Qx3DPoint origin;
        Qx3DPoint direction;
        std::optional<double> hitZ;
    };
    // The same rule for rays with a free origin. In the first case z < 10 is cut, which takes in
    // the start at -1 and both walls. In the fourth the ray is kept from -2 to -1 and cut from
    // there on, ahead of the wall at 0.
    const Case cases[] = {
        {"segment wholly cut", {0, 0, -1, 10}, {5, 5, -1}, {0, 0, 1}, std::nullopt},
        {"start cut", {0, 0, -1, 1}, {5, 5, -1}, {0, 0, 1}, 2.0},
        {"end cut", {0, 0, 1, -1}, {5, 5, -1}, {0, 0, 1}, 0.0},
        {"end cut, nothing before", {0, 0, 1, 1}, {5, 5, -2}, {0, 0, 1}, std::nullopt},
        {"start on the plane", {0, 0, 1, 1}, {5, 5, -1}, {0, 0, 1}, std::nullopt},
        {"start on the plane, end kept", {0, 0, -1, -1}, {5, 5, -1}, {0, 0, 1}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSceneTestWorld world;
        world.addWall(0.0);
        world.addWall(2.0);
        world.scene.sectionPlaneOn = true;
        std::copy(c.plane.begin(), c.plane.end(), world.scene.sectionPlane);
        world.build();
        const RenderSceneTestHit hit = renderSceneTestNearest(world.scene, c.origin, c.direction);
        ASSERT_EQ(hit.primitive != nullptr, c.hitZ.has_value());
        if (c.hitZ) {
            EXPECT_NEAR(hit.point.z, *c.hitZ, 1e-9);
        }
    }
}

TEST(QxRenderScene, EmptySceneMissesEveryQuery) {
    RenderSceneTestWorld world;
    world.build();
    // With no primitive to extend it the box stays inside out, maximum below minimum, and no point
    // can lie in it.
    EXPECT_DOUBLE_EQ(world.scene.sceneBox[0], -9999999999.0);
    EXPECT_DOUBLE_EQ(world.scene.sceneBox[5], 9999999999.0);
    EXPECT_EQ(world.scene.getScreenGrid(), nullptr);
    EXPECT_EQ(world.scene.getBoxedPrimitiveCount(), 0u);
    EXPECT_EQ(renderSceneTestPrimary(world.scene, 10, 10).primitive, nullptr);
    const Qx3DPoint directions[] = {{0, 0, 1}, {1, 0, 0}, {0.6, 0.8, 0}};
    for (const Qx3DPoint& d : directions) {
        EXPECT_EQ(renderSceneTestNearest(world.scene, {0, 0, 0}, d).primitive, nullptr);
    }
}

TEST(QxRenderScene, ScreenGridKeepsOnlyFootprintsInView) {
    struct Case {
        const char* name;
        double maxX;
        double z;
        bool grid;
    };
    // The window begins at x = 0 and is widened by 5e-5, so a triangle ending at -4e-5 still
    // counts and one ending at -6e-5 does not. The eye's plane is z = -10, which puts z = -11
    // behind it.
    const Case cases[] = {
        {"within 5e-5 left of the window", -4e-5, 1.0, true},
        {"beyond 5e-5 left of the window", -6e-5, 1.0, false},
        {"behind the eye", 10.0, -11.0, false},
        {"in view", 10.0, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSceneTestWorld world;
        world.add({-5, 5, c.z}, {c.maxX, 5, c.z}, {-5, 10, c.z});
        world.build();
        // When no footprint is left there is no grid at all, rather than an empty one.
        EXPECT_EQ(world.scene.getScreenGrid() != nullptr, c.grid);
        // The primitive hierarchy holds the primitive either way.
        EXPECT_EQ(world.scene.getBoxedPrimitiveCount(), 1u);
    }
}

TEST(QxRenderScene, FaceWithOneCornerBehindIsClipped) {
    RenderSceneTestWorld world;
    world.addWall(0.0);
    world.build();
    // The image plane is z = -10; the corner at z = -12 lies behind it.
    double quad[6 * 3] = {0, 0, -5, 10, 0, -5, 10, 10, -12, 0, 10, -5};
    // The count goes in as the number of corners and comes back as the number after clipping, so
    // it is set again before each call. The arrays have spare room because cutting off one corner
    // leaves one more than before.
    int count = 4;
    ASSERT_TRUE(world.scene.clipToImagePlane(quad, count));
    // The corner (10, 10, -12) gives way to two points on its edges at z = -10, near (10, 7.14)
    // and (7.14, 10): 4 - 1 + 2 = 5.
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) {
        EXPECT_GE(quad[i * 3 + 2], -10.0 - 1e-12);
    }
    double behind[5 * 3] = {0, 0, -11, 1, 0, -11, 0, 1, -12};
    count = 3;
    // A face wholly behind the plane leaves nothing, which is reported as false.
    EXPECT_FALSE(world.scene.clipToImagePlane(behind, count));
    double front[5 * 3] = {0, 0, 1, 1, 0, 1, 0, 1, 2};
    count = 3;
    EXPECT_TRUE(world.scene.clipToImagePlane(front, count));
    EXPECT_EQ(count, 3);
    // The z of the last corner: a face wholly in front keeps its corners as they were.
    EXPECT_DOUBLE_EQ(front[8], 2.0);
}

TEST(QxRenderScene, ScreenBoundsDivideOnlyInFrontOfTheEye) {
    RenderSceneTestWorld world;
    world.build(); // the plain camera's projection: w = 1
    QxScreenBounds bounds;
    // Two points, x, y, z each. With w = 1 the projection leaves them unchanged, so the bounds are
    // their own extremes: the largest x comes from the first and the largest y from the second.
    const double points[6] = {1, 2, 3, -4, 5, -6};
    world.scene.extendScreenBounds(2, points, bounds);
    EXPECT_DOUBLE_EQ(bounds.maxX, 1);
    EXPECT_DOUBLE_EQ(bounds.minX, -4);
    EXPECT_DOUBLE_EQ(bounds.maxY, 5);
    EXPECT_DOUBLE_EQ(bounds.minY, 2);
    EXPECT_DOUBLE_EQ(bounds.maxDepth, 3);
    EXPECT_DOUBLE_EQ(bounds.minDepth, -6);
}

TEST(QxRenderScene, PrimaryHitsComeNearestFirst) {
    RenderSceneTestWorld world;
    // Added out of depth order, so the nearest wall is neither the first nor the last in the list
    // and cannot be found by its position.
    world.addWall(5.0);
    world.addWall(1.0);
    world.addWall(3.0);
    world.build();
    const RenderSceneTestHit hit = renderSceneTestPrimary(world.scene, 32, 24);
    ASSERT_NE(hit.primitive, nullptr);
    EXPECT_EQ(hit.primitive, world.owned[1].get());
    EXPECT_NEAR(hit.point.z, 1.0, 1e-9);
    // Primary rays start on the plane z = -10, where the camera's corner rays begin.
    EXPECT_NEAR(hit.origin.z, -10.0, 1e-12);
}

} // namespace
