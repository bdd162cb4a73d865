/*
 * Treats a text as a flat rectangle that rays hit where its glyph mask is covered enough, and that
 * shines with its diffuse colour instead of being lit. TextScene ties shape, material and mask to
 * a figure; the primitive is built from that figure, then view rays, shadow rays and shade are run
 * against it.
 */
#include "figures/basic/QxGlyphTexture.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "render/primitives/QxTextRayPrimitive.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

namespace {

// A text 4 wide and 1 high, centred horizontally, placed with the identity;
// its mask has four columns, letters in the first and the third.
struct TextScene {
    explicit TextScene(std::uint8_t horizontal = 1, std::uint32_t diffuse = 0x00336699u)
        : look(diffuse) {
        auto* shape = new QxTextShape();
        shape->width = 4.0;
        shape->height = 1.0;
        shape->horizontalAlign = horizontal;
        shape->verticalAlign = 0;
        shape->updateTransform();
        figure.setShape(shape);
        figure.setMaterial(&look.material);
        // Four columns over a width of 4 make each column one unit wide: 255 covers x -2 to -1, 0
        // covers -1 to 0, 200 covers 0 to 1 and 128 covers 1 to 2.
        figure.setTextObject(std::make_unique<QxGlyphTexture>(
            4u, 1u, std::vector<std::uint8_t>{255, 0, 200, 128}));
    }
    // The figure is given the address of look.material, so look is declared first: members are
    // destroyed in reverse order and the material outlives the figure.
    RenderTestMaterial look;
    QxTextFigure figure;
};

// Centring moves the corner back by half the width, 4 / 2 = 2, while the edges keep the full size.
TEST(QxTextRayPrimitive, CentredRectangleSpansMinusTwoToTwo) {
    TextScene scene;
    const QxTextRayPrimitive primitive(scene.figure);
    EXPECT_EQ(primitive.getCorner(), Qx3DPoint(-2, 0, 0));
    EXPECT_EQ(primitive.getEdgeU(), Qx3DPoint(4, 0, 0));
    EXPECT_EQ(primitive.getEdgeV(), Qx3DPoint(0, 1, 0));
    // An alignment the figure never stores is taken as the start.
    TextScene odd(7);
    EXPECT_EQ(QxTextRayPrimitive(odd.figure).getCorner(), Qx3DPoint(0, 0, 0));
}

// A hit needs the ray to meet the rectangle and the mask there to pass a cut-off that lies between
// 128 and 200. At x 0.5 the point is (0.5 + 2) / 4 = 0.625 across, which is column 2.
TEST(QxTextRayPrimitive, OnlyTheLetteringIsHit) {
    TextScene scene;
    const QxTextRayPrimitive primitive(scene.figure);
    const struct {
        double x, y;
        bool hit;
    } cases[] = {
        {-2.0, 0.0, true},   // the exact corner, on a covered texel
        {-1.5, 0.5, true},   // first letter
        {-0.5, 0.5, false},  // between the letters
        {0.5, 0.5, true},    // coverage 200
        {1.5, 0.5, false},   // coverage 128 is not enough
        {2.5, 0.5, false},   // beside the rectangle
        {-1.5, 1.0001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(castViewRay(primitive, {c.x, c.y, 5}, {0, 0, -1}).hit, c.hit);
    }
    EXPECT_FALSE(castViewRay(primitive, {-1.5, 0.5, 5}, {1, 0, 0}).hit); // parallel
    EXPECT_FALSE(castViewRay(primitive, {-1.5, 0.5, 5}, {0, 0, 1}).hit); // plane behind
}

// The normal is not turned towards the viewer. t counts lengths of the direction vector: from z -3
// with direction (0, 0, 2) the text is at 3 / 2 = 1.5.
TEST(QxTextRayPrimitive, FrontAndBackShareTheNormalAndEmitTheDiffuseColour) {
    TextScene scene;
    const QxTextRayPrimitive primitive(scene.figure);
    const RenderViewHit front = castViewRay(primitive, {-1.5, 0.5, 5}, {0, 0, -1});
    const RenderViewHit back = castViewRay(primitive, {-1.5, 0.5, -3}, {0, 0, 2});
    ASSERT_TRUE(front.hit);
    ASSERT_TRUE(back.hit);
    EXPECT_DOUBLE_EQ(front.t, 5.0);
    EXPECT_DOUBLE_EQ(back.t, 1.5);
    for (const RenderViewHit* hit : {&front, &back}) {
        EXPECT_EQ(hit->geometricNormal, Qx3DPoint(0, 0, 1));
        EXPECT_EQ(hit->shadingNormal, Qx3DPoint(0, 0, 1));
        EXPECT_EQ(hit->material, &scene.look.material);
        EXPECT_EQ(hit->sample.diffuse[0], 0.0f);
        EXPECT_EQ(hit->sample.specular[2], 0.0f);
        // Red is the lowest byte of 0x00336699, so 0x99, and blue is 0x33.
        EXPECT_FLOAT_EQ(hit->sample.getEmissionColor()[0],
                        static_cast<float>(0x99 * 0.003921568859368563));
        EXPECT_FLOAT_EQ(hit->sample.getEmissionColor()[2],
                        static_cast<float>(0x33 * 0.003921568859368563));
        EXPECT_TRUE(hit->sample.emits());
        EXPECT_EQ(hit->sample.opacity, 1.0);
        EXPECT_EQ(hit->sample.reflectance, 0.0);
    }
}

// Black gives no emission, so a white light in front and full white ambient must still leave the
// colour at 0.
TEST(QxTextRayPrimitive, BlackTextStaysBlackAndLightPasses) {
    TextScene scene(1, 0x00000000u);
    const QxTextRayPrimitive primitive(scene.figure);
    const RenderViewHit hit = castViewRay(primitive, {-1.5, 0.5, 5}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_FALSE(hit.sample.emits());
    double color[3] = {0, 0, 0};
    const Qx3DPoint vectors[1] = {{0, 0, 10}};
    const Qx3DPoint directions[1] = {{0, 0, 1}};
    const QxLightColor colors[1] = {{1, 1, 1}};
    const std::uint8_t infinity[1] = {0};
    const float ambient[3] = {1, 1, 1};
    primitive.shade(color, {-1.5, 0.5, 0}, hit.shadingNormal,
                    QxShadeLights{vectors, directions, colors, infinity}, {-1.5, 0.5, 5},
                    {0, 0, -1}, hit.sample, ambient, nullptr);
    EXPECT_EQ(color[0], 0.0);
    EXPECT_EQ(color[1], 0.0);
    // A light behind the text is not blocked.
    EXPECT_FALSE(castShadowRay(primitive, {-1.5, 0.5, -5}, {0, 0, 10}).hit);
    EXPECT_FALSE(primitive.castsShadow() && primitive.hasMultipleHits());
    QxTextRayPrimitive moved(scene.figure);
    EXPECT_FALSE(moved.transform(Qx3DTMatrix()));
}

} // namespace
