/*
 * Runs a triangle's textures over a surface sample, a light filter and the shading normal, which
 * are changed in place. A scene binds a texture to the slot of its kind: 0 colour, 1 bump, 2
 * transparency, 3 gloss, 4 reflectance, 5 clipping, 6 emission. The corner weights blend the
 * slot's s and t into the point sampled, and isTextureHole decides separately whether the surface
 * is there at all.
 */
#include "figures/materials/QxTexture.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "render/primitives/QxTextureBump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A texture of one row of texels (red = green = blue = each grey), or one
// texel of the given colour.
std::unique_ptr<QxTexture> surfaceGreyTexture(const std::vector<int>& greys) {
    auto texture = std::make_unique<QxTexture>();
    // Without interpolation a lookup returns a texel's exact bytes, so the expected values need no
    // allowance for blending.
    texture->interpolation = false;
    texture->getImage().create(static_cast<int>(greys.size()), 1);
    for (std::size_t i = 0; i < greys.size(); ++i) {
        const auto g = static_cast<std::uint8_t>(greys[i]);
        texture->getImage().setPixel(static_cast<int>(i), 0, g, g, g);
    }
    return texture;
}

std::unique_ptr<QxTexture> surfaceColorTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto texture = std::make_unique<QxTexture>();
    texture->interpolation = false;
    texture->getImage().create(1, 1);
    texture->getImage().setPixel(0, 0, r, g, b);
    return texture;
}

// The right triangle (0,0,0), (1,0,0), (0,1,0) with s along x and t along y.
struct SurfaceTexturesScene {
    // 765 is 3 x 255, so the sum of a texel's channels divided by it runs from 0 to 1.
    SurfaceTexturesScene() { textures.viewBumpGreyDivisor = 765.0; textures.bumpDeterminantThreshold = 5e-6; }
    // The slot keeps the texture's address, so the texture must outlive the lookups; s and t are
    // copied.
    void bind(int kind, const QxTexture& texture) {
        QxElementTexture& entry = textures.kinds[kind];
        entry.texture = &texture;
        const float s[3] = {0.0f, 1.0f, 0.0f};
        const float t[3] = {0.0f, 0.0f, 1.0f};
        std::copy(s, s + 3, entry.s);
        std::copy(t, t + 3, entry.t);
    }
    QxElementTextures textures;
    Qx3DPoint corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The weights add up to 1 and put the point at s 0.3, t 0.5.
    double w[3] = {0.2, 0.3, 0.5};
};

// A texel equal to the transparent colour switches its kind off at that point: the diffuse value
// stays, and the black clipping texel, a hole in the next test, is none here.
TEST(QxSurfaceTextures, TransparentColourTexelLeavesItsKindInert) {
    SurfaceTexturesScene scene;
    auto color = surfaceColorTexture(10, 20, 30);
    color->transparentColorOn = true;
    color->transparentColor[0] = 10;
    color->transparentColor[1] = 20;
    color->transparentColor[2] = 30;
    auto clip = surfaceColorTexture(0, 0, 0);
    clip->transparentColorOn = true; // black is the key colour: no hole
    scene.bind(0, *color);
    scene.bind(5, *clip);
    EXPECT_FALSE(isTextureHole(scene.textures, scene.w));
    QxSurfaceSample sample;
    sample.diffuse[0] = 0.5f;
    Qx3DPoint normal(0, 0, 1);
    applySurfaceTextures(scene.textures, normal, sample, scene.corners, scene.w);
    EXPECT_EQ(sample.diffuse[0], 0.5f);
    EXPECT_EQ(sample.opacity, 1.0);
}

// Half of 765 is 382.5: a channel sum of 383 keeps the surface and 382 opens a hole.
TEST(QxSurfaceTextures, ClippingSumDecidesTheHole) {
    const struct {
        std::uint8_t r, g, b;
        bool hole;
    } cases[] = {{128, 128, 127, false}, {128, 127, 127, true}, {255, 255, 255, false},
                 {0, 0, 0, true}};
    for (const auto& c : cases) {
        SurfaceTexturesScene scene;
        auto clip = surfaceColorTexture(c.r, c.g, c.b);
        scene.bind(5, *clip);
        EXPECT_EQ(isTextureHole(scene.textures, scene.w), c.hole) << int(c.r + c.g + c.b);
    }
}

// Alpha 0 alone makes the hole; a value of 1 already counts as surface.
TEST(QxSurfaceTextures, ColourAlphaZeroIsAHole) {
    SurfaceTexturesScene scene;
    auto color = surfaceColorTexture(200, 100, 50);
    QxGrayImage alpha(1, 1);
    alpha.pixels()[0] = 0;
    color->setImage(alpha);
    scene.bind(0, *color);
    EXPECT_TRUE(isTextureHole(scene.textures, scene.w));
    alpha.pixels()[0] = 1;
    // Set again after the pixel changes, so the test does not depend on the texture sharing the
    // plane.
    color->setImage(alpha);
    EXPECT_FALSE(isTextureHole(scene.textures, scene.w));
}

TEST(QxSurfaceTextures, ViewRayKindsSetTheirValues) {
    SurfaceTexturesScene scene;
    auto color = surfaceColorTexture(255, 0, 51);
    auto transparency = surfaceGreyTexture({128});
    transparency->strength = 2.0;
    auto gloss = surfaceColorTexture(0, 255, 0);
    auto reflectance = surfaceGreyTexture({255});
    // A strength above 1 shows the difference: the opacity is held at 1, while the reflectance
    // becomes 2 x 765 / 765 = 2.
    reflectance->strength = 2.0;
    auto emission = surfaceColorTexture(0, 0, 255);
    scene.bind(0, *color);
    scene.bind(2, *transparency);
    scene.bind(3, *gloss);
    scene.bind(4, *reflectance);
    scene.bind(6, *emission);
    QxSurfaceSample sample;
    sample.ambient[1] = 0.9f;
    Qx3DPoint normal(0, 0, 1);
    applySurfaceTextures(scene.textures, normal, sample, scene.corners, scene.w);
    EXPECT_FLOAT_EQ(sample.ambient[0], 1.0f);
    EXPECT_EQ(sample.ambient[1], 0.0f); // replaced, not multiplied
    EXPECT_FLOAT_EQ(sample.diffuse[2], static_cast<float>(51 * 0.003921568859368563));
    EXPECT_EQ(sample.opacity, 1.0); // 2 x 384 / 765 clamped
    EXPECT_FLOAT_EQ(sample.specular[1], 1.0f);
    EXPECT_DOUBLE_EQ(sample.reflectance, 2.0); // not clamped
    EXPECT_TRUE(sample.emits());
    EXPECT_FLOAT_EQ(sample.getEmissionColor()[2], 1.0f);
}

// Coordinates repeat with period 1. A tiny negative one becomes exactly 1.0 when 1 is added, and
// 1.0 times four columns would be column 4, outside the image, unless it is folded back to 0.
TEST(QxSurfaceTextures, BumpCoordinatesWrapAndColumnsStayInTheImage) {
    auto texture = surfaceGreyTexture({0, 60, 200, 90});
    const QxBumpSettings settings{765.0, true};
    auto gradient = [&](double s) {
        double gx = 0.0;
        double gy = 0.0;
        EXPECT_TRUE(textureBumpGradient(*texture, s, 0.5, settings, gx, gy));
        return gx;
    };
    EXPECT_EQ(gradient(-0.25), gradient(0.75));
    EXPECT_EQ(gradient(1.0), gradient(0.0));
    // Wraps to 1.0 after rounding: column 0, as for 0 itself.
    EXPECT_EQ(gradient(-1e-20), gradient(0.0));
    // Guards the comparisons above: they would hold as well if the gradient were zero everywhere.
    EXPECT_NE(gradient(0.375), 0.0);
}

TEST(QxSurfaceTextures, BumpTiltsTheNormalUnlessFlaggedOrDegenerate) {
    auto texture = surfaceGreyTexture({0, 60, 200, 90});
    SurfaceTexturesScene scene;
    scene.bind(1, *texture);
    QxSurfaceSample sample;
    Qx3DPoint tilted(0, 0, 1);
    applySurfaceTextures(scene.textures, tilted, sample, scene.corners, scene.w);
    EXPECT_GT(std::fabs(tilted.x), 1e-3);
    EXPECT_NEAR(tilted.length(), 1.0, 1e-12);

    texture->bumpDisplacement = true;
    Qx3DPoint kept(0, 0, 1);
    applySurfaceTextures(scene.textures, kept, sample, scene.corners, scene.w);
    EXPECT_EQ(kept, Qx3DPoint(0, 0, 1));

    // The flag is cleared first so that the degenerate coordinates are the sole reason to keep the
    // normal. With s equal to t at each corner the determinant is 0.5 x 1 - 1 x 0.5 = 0, and no
    // directions of s and t across the triangle can be solved from it.
    texture->bumpDisplacement = false;
    QxElementTexture& entry = scene.textures.kinds[1];
    const float collinear[3] = {0.0f, 0.5f, 1.0f};
    std::copy(collinear, collinear + 3, entry.s);
    std::copy(collinear, collinear + 3, entry.t);
    Qx3DPoint same(0, 0, 1);
    applySurfaceTextures(scene.textures, same, sample, scene.corners, scene.w);
    EXPECT_EQ(same, Qx3DPoint(0, 0, 1));
}

TEST(QxSurfaceTextures, LightRayKindsFilterTheLight) {
    SurfaceTexturesScene scene;
    auto color = surfaceColorTexture(255, 128, 0);
    QxGrayImage alpha(1, 1);
    alpha.pixels()[0] = 51;
    color->setImage(alpha);
    scene.bind(0, *color);
    // Starting at 0.1 shows that the colour replaces the filter: a product would give red 0.1, not
    // 1.
    float filter[3] = {0.1f, 0.1f, 0.1f};
    double opacity = 1.0;
    Qx3DPoint normal(0, 0, 1);
    applyLightTextures(scene.textures, filter, opacity, normal, scene.corners, scene.w);
    EXPECT_FLOAT_EQ(filter[0], 1.0f);
    EXPECT_EQ(filter[2], 0.0f);
    EXPECT_DOUBLE_EQ(opacity, 51.0 / 255.0);
    auto transparency = surfaceGreyTexture({0});
    // The colour texture stays bound with its alpha of 51, and the black transparency texel still
    // takes the opacity to 0.
    scene.bind(2, *transparency);
    applyLightTextures(scene.textures, filter, opacity, normal, scene.corners, scene.w);
    EXPECT_EQ(opacity, 0.0);
}

} // namespace
