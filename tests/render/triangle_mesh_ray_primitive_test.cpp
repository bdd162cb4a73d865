/*
 * Casts view and shadow rays at the primitives of a smooth-shaded mesh of two triangles and checks
 * hits, normals, materials and the light let through. Each test builds its own scene and makes a
 * primitive from the scene's figure and a triangle index. Flags, materials and effects are set
 * before the primitive is made; only the last test changes the opacity between two rays at the
 * same primitive.
 */
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two triangles folded slightly along their shared edge, smooth-shaded.
struct MeshRayScene {
    MeshRayScene() {
        figure.setMaterial(&look.material);
        figure.setShape(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.3}},
                                 {{0, 1, 2}, {1, 3, 2}}));
        figure.updateNormals();
    }
    // Declared before the figure, so it is destroyed after the figure that points to its material.
    RenderTestMaterial look;
    QxTriangleMeshFigure figure;
};

TEST(QxTriangleMeshRayPrimitive, PlaneRaysAndStartingOnThePlane) {
    MeshRayScene scene;
    const QxTriangleMeshRayPrimitive primitive(scene.figure, 0);
    // A ray lying in the plane misses even though it crosses the triangle, while one that starts
    // on the plane hits at t 0.
    EXPECT_FALSE(castViewRay(primitive, {-1, 0.2, 0}, {1, 0, 0}).hit);
    const RenderViewHit on = castViewRay(primitive, {0.2, 0.2, 0}, {0, 0, -1});
    ASSERT_TRUE(on.hit);
    EXPECT_EQ(on.t, 0.0);
    EXPECT_TRUE(primitive.isTriangle());
    EXPECT_FALSE(primitive.hasMultipleHits());
}

TEST(QxTriangleMeshRayPrimitive, WeightToleranceIsFiveMillionths) {
    MeshRayScene scene;
    const QxTriangleMeshRayPrimitive primitive(scene.figure, 0);
    // At y 0.5 the weight of the second corner is x itself, so -4e-6 is within the tolerance and
    // -6e-6 is not.
    EXPECT_TRUE(castViewRay(primitive, {-4e-6, 0.5, 1}, {0, 0, -1}).hit);
    EXPECT_FALSE(castViewRay(primitive, {-6e-6, 0.5, 1}, {0, 0, -1}).hit);
}

TEST(QxTriangleMeshRayPrimitive, BackHitKeepsTheCornerOrderNormal) {
    MeshRayScene scene;
    // Without this the shading normal would come from the corner normals instead of the flat
    // triangle.
    scene.figure.smoothShading = false;
    const QxTriangleMeshRayPrimitive primitive(scene.figure, 0);
    const RenderViewHit back = castViewRay(primitive, {0.2, 0.2, -1}, {0, 0, 1});
    ASSERT_TRUE(back.hit);
    Qx3DPoint c[3];
    primitive.getCorners(c);
    // (1, 0, 0) x (0, 1, 0) gives +z, the way the ray travels: the normal is not turned to face a
    // ray from behind.
    const Qx3DPoint order = Qx3DPoint::cross(c[1] - c[0], c[2] - c[0]).normalized();
    EXPECT_EQ(back.geometricNormal, order);
    EXPECT_EQ(back.shadingNormal, order);
}

TEST(QxTriangleMeshRayPrimitive, SmoothHitOnACornerGetsThatCornersNormal) {
    MeshRayScene scene;
    const QxTriangleMeshRayPrimitive primitive(scene.figure, 0);
    Qx3DPoint c[3];
    primitive.getCorners(c);
    const float* normals = scene.figure.getNormals();
    ASSERT_NE(normals, nullptr);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const RenderViewHit hit = castViewRay(primitive, c[k] + Qx3DPoint(0, 0, 2), {0, 0, -1});
        ASSERT_TRUE(hit.hit);
        const float* n = normals + 3 * k;
        EXPECT_EQ(hit.shadingNormal, Qx3DPoint(n[0], n[1], n[2]));
    }
}

TEST(QxTriangleMeshRayPrimitive, PerTriangleMaterialDecidesTheHit) {
    MeshRayScene scene;
    RenderTestMaterial own(0x000000FFu);
    own.material.setShadowing(true);
    own.addBinding(1).getVolumeEffect = toPluginEntryPoint(&renderHoleMaker);
    ASSERT_TRUE(scene.figure.setPartialMaterial(1, &own.material));
    const QxTriangleMeshRayPrimitive first(scene.figure, 0);
    const QxTriangleMeshRayPrimitive second(scene.figure, 1);
    const RenderViewHit plain = castViewRay(first, {0.2, 0.2, 2}, {0, 0, -1});
    const RenderViewHit partial = castViewRay(second, {0.8, 0.8, 2}, {0, 0, -1});
    ASSERT_TRUE(plain.hit);
    ASSERT_TRUE(partial.hit);
    EXPECT_EQ(plain.material, &scene.look.material);
    EXPECT_EQ(partial.material, &own.material);
    EXPECT_FLOAT_EQ(partial.sample.diffuse[0], 1.0f);
    EXPECT_FALSE(first.hasVolumeEffect());
    EXPECT_TRUE(second.hasVolumeEffect());
    // getMaterial() names the figure's material even for a triangle with its own; the hit tells
    // the one that applies.
    EXPECT_EQ(second.getMaterial(), &scene.look.material);
}

TEST(QxTriangleMeshRayPrimitive, HoleFromTheFirstEffectSkipsTheSecond) {
    MeshRayScene scene;
    addRenderHoleBinding(scene.look, 1);
    scene.look.addBinding(2).getCrossMaterial = toPluginEntryPoint(&renderHoleMaker);
    // One hole is enough to reject the hit; asking the second effect as well would put two entries
    // in the call list.
    renderHolesLeft() = 1;
    const QxTriangleMeshRayPrimitive primitive(scene.figure, 0);
    EXPECT_FALSE(castViewRay(primitive, {0.2, 0.2, 2}, {0, 0, -1}).hit);
    EXPECT_EQ(renderHoleCalls().size(), 1u);
}

TEST(QxTriangleMeshRayPrimitive, OpacityAboveTheLimitCutsTheLight) {
    MeshRayScene scene;
    const QxTriangleMeshRayPrimitive primitive(scene.figure, 0);
    const RenderShadowHit full = castShadowRay(primitive, {0.2, 0.2, -1}, {0, 0, 2});
    ASSERT_TRUE(full.hit);
    EXPECT_EQ(full.transmission[0], 0.0);
    scene.look.material.setOpacity(0.9999f);
    scene.look.refresh();
    // Set after refresh(), so the sample holds the double 0.9999 and not a widened 0.9999f.
    scene.look.sample.opacity = 0.9999;
    const RenderShadowHit passing = castShadowRay(primitive, {0.2, 0.2, -1}, {0, 0, 2});
    ASSERT_TRUE(passing.hit);
    EXPECT_GT(passing.transmission[0], 0.0);
    EXPECT_DOUBLE_EQ(passing.t, 0.5);
}

} // namespace
