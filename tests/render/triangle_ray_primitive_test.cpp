/*
 * Casts view and shadow rays at single triangles and checks the inside rule, distances, normals,
 * textures and materials, then the defaults a bare primitive inherits. A view hit gives t in units
 * of the direction's length, a shadow hit as a share of the segment. Tests that change the
 * material call refreshSample() before casting, while texture changes go in through mapTexel() and
 * the texture's own fields.
 */
#include "tests/figures/shown_texture_kind.h"
#include "tests/render/ray_primitive_test_support.h"

#include <gtest/gtest.h>

namespace {

// x is the weight v and y is w, so u + v is 1 - y. An x of -0.00004 still hits, but a y of -1e-7
// already misses, because u + v then passes 1.
TEST(QxTriangleRayPrimitive, InsideRuleHasToleranceOnWeightsNotOnTheirSum) {
    RenderTriangleScene scene;
    // The point (v, w, 0) has weight u of P1, v of P2 and w of P3.
    struct {
        double x, y;
        bool hit;
    } cases[] = {
        {0.4000001, -1e-7, false}, // u 0.6, v 0.4000001: sum above 1
        {0.25, 0.25, true},
        {1.00004, -0.00002, false}, // v within its tolerance, sum above 1
        {-0.00004, 0.5, true},      // v slightly negative, within tolerance
        {-0.0001, 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(castViewRay(scene.primitive, {c.x, c.y, 5}, {0, 0, -1}).hit, c.hit);
    }
}

// A small triangle is seen by unit camera rays as it is by long shadow
// segments: the hit does not depend on the triangle's size.
TEST(QxTriangleRayPrimitive, SmallTriangleIsSeenByCameraAndShadowRays) {
    // Twice the area is only 2.5e-7, so a fixed limit on an unscaled cross product could drop the
    // triangle.
    const double leg = 5e-4;
    RenderTriangleScene scene(0x808080u, Qx3DTriangle({0, 0, 0}, {leg, 0, 0}, {0, leg, 0}));
    const RenderViewHit view =
        castViewRay(scene.primitive, {0.25 * leg, 0.25 * leg, 5}, {0, 0, -1});
    ASSERT_TRUE(view.hit);
    EXPECT_DOUBLE_EQ(view.t, 5.0);
    // Comes from the other side with a segment of length 10, where the view ray had length 1; it
    // meets the plane at 0.1.
    const RenderShadowHit shadow =
        castShadowRay(scene.primitive, {0.25 * leg, 0.25 * leg, -1}, {0, 0, 10});
    EXPECT_TRUE(shadow.hit);
}

TEST(QxTriangleRayPrimitive, BothFacesGiveTheSameUnitNormal) {
    RenderTriangleScene scene;
    const RenderViewHit front = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    // Two units away with a direction of length 2 gives t 1. The normal stays +z although this ray
    // comes from below.
    const RenderViewHit back = castViewRay(scene.primitive, {0.2, 0.2, -2}, {0, 0, 2});
    ASSERT_TRUE(front.hit);
    ASSERT_TRUE(back.hit);
    EXPECT_DOUBLE_EQ(front.t, 5.0);
    EXPECT_DOUBLE_EQ(back.t, 1.0);
    for (const RenderViewHit* hit : {&front, &back}) {
        EXPECT_EQ(hit->geometricNormal, Qx3DPoint(0, 0, 1));
        EXPECT_EQ(hit->shadingNormal, Qx3DPoint(0, 0, 1));
        EXPECT_EQ(hit->material, &scene.material);
        EXPECT_EQ(hit->sample.material, &scene.material);
    }
}

TEST(QxTriangleRayPrimitive, PlaneAndBoxOfTheShape) {
    RenderTriangleScene scene;
    double vertices[9];
    // Filled with 9 so that the zeros checked below must have been written by getPlane().
    double plane[4] = {9, 9, 9, 9};
    ASSERT_TRUE(scene.primitive.getPlane(vertices, plane));
    EXPECT_EQ(plane[0], 0.0);
    EXPECT_EQ(plane[1], 0.0);
    EXPECT_EQ(plane[2], 1.0);
    EXPECT_EQ(plane[3], 0.0);
    EXPECT_EQ(vertices[3], 1.0);
    EXPECT_EQ(vertices[7], 1.0);

    // The plane's normal keeps the length of the cross product; it is not a unit vector as the hit
    // normals are.
    RenderTriangleScene lifted(0x808080u, Qx3DTriangle({0, 0, 2}, {2, 0, 2}, {0, 2, 4}));
    ASSERT_TRUE(lifted.primitive.getPlane(vertices, plane));
    // (2, 0, 0) x (0, 2, 2) = (0, -4, 4); d = -(4 x 2).
    EXPECT_EQ(plane[1], -4.0);
    EXPECT_EQ(plane[2], 4.0);
    EXPECT_EQ(plane[3], -8.0);
    double box[6];
    lifted.primitive.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_EQ(box[0], 2.0); // maximum corner first
    EXPECT_EQ(box[2], 4.0);
    EXPECT_EQ(box[5], 2.0);
    EXPECT_TRUE(lifted.primitive.isTriangle());
    EXPECT_FALSE(lifted.primitive.hasMultipleHits());
}

TEST(QxTriangleRayPrimitive, AlphaZeroCutsAHoleForBothRays) {
    RenderTriangleScene scene;
    scene.mapTexel(255, 255, 255, 0);
    // A texel with alpha 0 is no hit at all rather than a hit with opacity 0, for the shadow ray
    // as well.
    EXPECT_FALSE(scene.primitive.isTextureOpaqueAt(0.3, 0.3));
    EXPECT_FALSE(castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1}).hit);
    EXPECT_FALSE(castShadowRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -10}).hit);
}

TEST(QxTriangleRayPrimitive, PartialAlphaScalesViewOpacityAndShadowTransmission) {
    RenderTriangleScene scene;
    scene.material.setOpacity(0.5f);
    scene.refreshSample();
    scene.mapTexel(255, 255, 255, 128);
    const RenderViewHit view = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(view.hit);
    // The texel's alpha multiplies the material's opacity: 0.5 x 128 / 255 is about 0.251.
    EXPECT_DOUBLE_EQ(view.sample.opacity, 0.5 * 128 / 255.0);

    const RenderShadowHit shadow = castShadowRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -10});
    ASSERT_TRUE(shadow.hit);
    EXPECT_DOUBLE_EQ(shadow.t, 0.5);
    // The texel's alpha first, then the white filter and the material's 1 - 0.5.
    const float filter = static_cast<float>(255 * 0.003921568859368563);
    EXPECT_DOUBLE_EQ(shadow.transmission[0], 128 / 255.0 * filter * 0.5);
}

TEST(QxTriangleRayPrimitive, OpaqueTexelStillMultipliesOpacity) {
    RenderTriangleScene scene;
    scene.mapTexel(10, 20, 30, 255);
    const RenderViewHit view = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(view.hit);
    EXPECT_DOUBLE_EQ(view.sample.opacity, 1.0);
    // The material's own colour is not in the expected value: the texel replaces it and does not
    // tint it.
    EXPECT_FLOAT_EQ(view.sample.diffuse[0], static_cast<float>(10 * 0.003921568859368563));
}

TEST(QxTriangleRayPrimitive, KeyColourTexelLeavesTheMaterial) {
    RenderTriangleScene scene;
    // The alpha of 100 must go unused: the texel matches the key colour set below in all three
    // channels, so opacity stays 1 and the material's colours show.
    scene.mapTexel(1, 2, 3, 100);
    scene.texture->transparentColorOn = true;
    scene.texture->transparentColor[0] = 1;
    scene.texture->transparentColor[1] = 2;
    scene.texture->transparentColor[2] = 3;
    const RenderViewHit view = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(view.hit);
    EXPECT_EQ(view.sample.opacity, 1.0);
    EXPECT_EQ(view.sample.diffuse[0], scene.sample.diffuse[0]);
    EXPECT_EQ(view.sample.ambient[2], scene.sample.ambient[2]);
}

TEST(QxTriangleRayPrimitive, TextureStrengthScalesTheTexel) {
    RenderTriangleScene scene;
    scene.mapTexel(200, 100, 50);
    scene.texture->strength = 0.5;
    const RenderViewHit view = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(view.hit);
    // Strength and scale are multiplied first and the channel after, since EXPECT_EQ leaves no
    // room for a rounding difference. A red of 200 gives about 0.392.
    const double k = 0.5 * 0.003921568859368563;
    EXPECT_EQ(view.sample.diffuse[0], static_cast<float>(200 * k));
    EXPECT_EQ(view.sample.ambient[1], static_cast<float>(100 * k));
    EXPECT_EQ(view.sample.diffuse[2], static_cast<float>(50 * k));
}

TEST(QxTriangleRayPrimitive, NoTextureWhileTheMainViewShowsBumps) {
    RenderTriangleScene scene;
    // Alpha 0 would cut a hole if the texture were read, so the hits below show that neither its
    // colour nor its alpha is.
    scene.mapTexel(200, 100, 50, 0);
    // Needs a name: a temporary would end on this line, before the rays are cast.
    const ShownTextureKind bumps(kTextureBump);
    const RenderViewHit view = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(view.hit);
    EXPECT_EQ(view.sample.diffuse[0], scene.sample.diffuse[0]);
    EXPECT_TRUE(castShadowRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -10}).hit);
}

TEST(QxTriangleRayPrimitive, ShadowOffMaterialIsStillSeen) {
    RenderTriangleScene scene;
    scene.material.setShadowing(false);
    scene.refreshSample();
    EXPECT_FALSE(scene.primitive.castsShadow());
    EXPECT_TRUE(castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1}).hit);
    RenderTriangleScene shadowing;
    EXPECT_TRUE(shadowing.primitive.castsShadow());
}

TEST(QxTriangleRayPrimitive, OpaqueMaterialBlocksShadowAndReportsItsIndex) {
    RenderTriangleScene scene;
    scene.material.setRefraction(1.25);
    scene.refreshSample();
    const RenderShadowHit shadow = castShadowRay(scene.primitive, {0.2, 0.2, 1}, {0, 0, -4});
    ASSERT_TRUE(shadow.hit);
    EXPECT_DOUBLE_EQ(shadow.t, 0.25);
    EXPECT_EQ(shadow.transmission[0], 0.0);
    EXPECT_EQ(shadow.refractiveIndex, 1.25);
    EXPECT_EQ(shadow.shadingNormal, Qx3DPoint(0, 0, 1));
}

// A primitive that keeps every default of the interface.
class RenderBarePrimitive : public QxRayPrimitive {
public:
    explicit RenderBarePrimitive(QxMaterial* m) : material(m) {}
    // Writes none of its outputs, so this class must stay out of code that reads a box.
    void getBoundingBox(double&, double&, double&, double&, double&, double&) const override {}
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(const QxLightRayQuery&, QxLightCrossing&) const override {
        return false;
    }
    bool intersect(const QxRay&, QxRayHit&) const override { return false; }
    void shade(double[3], const Qx3DPoint&, const Qx3DPoint&, const QxShadeLights&,
               const Qx3DPoint&, const Qx3DPoint&, const QxSurfaceSample&, const float[3],
               const QxHitContext*) const override {}
    QxMaterial* getMaterial() const override { return material; }

    // Not owned; it may also be the value of noSingleMaterial(), as in both tests below.
    QxMaterial* material;
};

TEST(QxRayPrimitive, DefaultsOfANonTriangle) {
    RenderBarePrimitive bare(noSingleMaterial());
    // Known values, so the test can see that a getPlane() returning false leaves both arrays as
    // they were.
    double vertices[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    double plane[4] = {1, 2, 3, 4};
    EXPECT_FALSE(bare.getPlane(vertices, plane));
    EXPECT_EQ(vertices[8], 9.0);
    EXPECT_EQ(plane[3], 4.0);
    EXPECT_FALSE(bare.isTriangle());
    EXPECT_TRUE(bare.castsShadow());
    EXPECT_FALSE(bare.hasVolumeEffect());
    EXPECT_FALSE(bare.hasVolumeShadow());
    EXPECT_FALSE(bare.transform(Qx3DTMatrix()));
}

TEST(QxRayPrimitive, PrimitivesOfOneFigureShareTheirMaterial) {
    RenderTriangleScene scene;
    const QxTriangleRayPrimitive second(*scene.figure);
    // Pointers are compared, not contents: both primitives must return the figure's one material
    // object, and the value of noSingleMaterial() must differ from it.
    EXPECT_EQ(scene.primitive.getMaterial(), second.getMaterial());
    EXPECT_EQ(second.getMaterial(), &scene.material);
    const RenderBarePrimitive part(noSingleMaterial());
    EXPECT_NE(part.getMaterial(), second.getMaterial());
}

} // namespace
