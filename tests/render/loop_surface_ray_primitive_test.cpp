// The micro-triangle primitive of Loop-surface patches and its texture
// stages, on hand-made flat patches.

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "render/primitives/QxTextureBump.h"
#include "subdivision/QxLoopSurfacePatch.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Control triangles (0,0,0), (2,0,0), (2,2,0) and (0,0,0), (2,2,0), (0,2,0)
// and flat patches of N points per edge over them (normal +z); in the first
// grid point (r, c) lies at (r, c, 0) when N = 3.
struct LoopRayScene {
    // n has to be at least 2, since the grid step divides by n - 1. The patches keep the address
    // of this scene's figure, so a scene must stay where it was built.
    explicit LoopRayScene(int n = 3) {
        figure.setMaterial(&look.material);
        figure.setShape(makeMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                                 {{0, 1, 2}, {0, 2, 3}}));
        for (int face = 0; face < 2; ++face) {
            patches[face].figure = &figure;
            patches[face].faceIndex = face;
            patches[face].gridSize = static_cast<std::int16_t>(n);
            const double scale = 2.0 / (n - 1);
            for (int r = 0; r < n; ++r)
                for (int c = 0; c <= r; ++c) {
                    // Face 0 uses (r, c) and face 1 uses (r - c, r), so each patch meets its own
                    // control corners in order. With n = 3, point (2, 0) of face 1 lands on (2, 2)
                    // and point (2, 2) on (0, 2).
                    const double x = face == 0 ? r * scale : (r - c) * scale;
                    const double y = face == 0 ? c * scale : r * scale;
                    for (std::size_t axis = 0; axis < 3; ++axis) {
                        patches[face].position[axis].push_back(
                            static_cast<float>(axis == 0 ? x : axis == 1 ? y : 0.0));
                        patches[face].normal[axis].push_back(axis == 2 ? 1.0f : 0.0f);
                    }
                }
        }
    }
    // Maps a 1 x 1 texture of the texel onto control triangle 0 as `kind`.
    QxTexture& mapTexel(int kind, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        double strength = 1.0) {
        auto texture = std::make_unique<QxTexture>();
        texture->interpolation = false;
        texture->strength = strength;
        texture->getImage().create(1, 1);
        texture->getImage().setPixel(0, 0, r, g, b);
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->u[1] = coords->u[2] = 1.0f;
        coords->v[2] = 1.0f;
        coords->texture = texture.get();
        figure.setTriangleTextureCoords(std::move(coords), 0, kind);
        // The coordinates hold a raw pointer, so the scene keeps the texture alive. Growth of the
        // vector moves only the unique_ptr objects, so references returned earlier stay valid.
        textures.push_back(std::move(texture));
        return *textures.back();
    }
    RenderTestMaterial look;
    QxTriangleMeshFigure figure;
    QxLoopSurfacePatch patches[2];
    std::vector<std::unique_ptr<QxTexture>> textures;
};

// On face 0 with n = 3 the grid index equals the position, so one table gives both the row and
// column of a corner and its x and y.
TEST(QxLoopSurfaceRayPrimitive, MicroTriangleNumbering) {
    LoopRayScene scene;
    const int expected[4][3][2] = {{{0, 0}, {1, 0}, {1, 1}},
                                   {{1, 0}, {2, 0}, {2, 1}},
                                   {{1, 0}, {2, 1}, {1, 1}},
                                   {{1, 1}, {2, 1}, {2, 2}}};
    for (int k = 0; k < 4; ++k) {
        const QxLoopSurfaceRayPrimitive primitive(scene.patches[0], k);
        QxLoopSurfaceRayPrimitive::Corner corners[3];
        primitive.getCorners(corners);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(corners[j].position.x, expected[k][j][0]) << k << " " << j;
            EXPECT_EQ(corners[j].position.y, expected[k][j][1]) << k << " " << j;
            // The corner's place in the control triangle.
            const float w0 = (2.0f - expected[k][j][0]) / 2.0f;
            // Corner (2, 1) gives w0 = (2 - 2) / 2 = 0 and w1 = (2 - 1) / 2 = 0.5, which leaves
            // 0.5 for the third corner. Halves are exact in float, so plain equality is enough.
            const float w1 = float(expected[k][j][0] - expected[k][j][1]) / 2.0f;
            EXPECT_EQ(corners[j].weights[0], w0);
            EXPECT_EQ(corners[j].weights[1], w1);
        }
    }
    EXPECT_FALSE(QxLoopSurfaceRayPrimitive(scene.patches[0], 0).isTriangle());
}

TEST(QxLoopSurfaceRayPrimitive, PrimitivesOfAPatchGoBandByBand) {
    // Five points per edge make four bands of 1, 3, 5 and 7 micro-triangles, 16 in all.
    LoopRayScene scene(5);
    std::vector<QxRayPrimitivePtr> primitives;
    makeLoopSurfacePrimitives(primitives, scene.patches[1]);
    ASSERT_EQ(primitives.size(), 16u);
    for (std::size_t k = 0; k < primitives.size(); ++k) {
        // The cast is unchecked and relies on makeLoopSurfacePrimitives adding only this type. The
        // address check below shows that a primitive refers to the given patch, which therefore
        // has to outlive it.
        const auto& p = static_cast<const QxLoopSurfaceRayPrimitive&>(*primitives[k]);
        EXPECT_EQ(p.getMicroIndex(), static_cast<int>(k));
        EXPECT_EQ(&p.getPatch(), &scene.patches[1]);
    }
}

TEST(QxLoopSurfaceRayPrimitive, HitsMissesAndSharedEdges) {
    LoopRayScene scene;
    const QxLoopSurfaceRayPrimitive up(scene.patches[0], 1);   // (1,0) (2,0) (2,1)
    const QxLoopSurfaceRayPrimitive down(scene.patches[0], 2); // (1,0) (2,1) (1,1)
    // Straight down through the middle of their shared edge.
    const bool a = castViewRay(up, {1.5, 0.5, 1}, {0, 0, -1}).hit;
    // Either triangle, or both, may claim a point on the shared edge. What must not happen is that
    // neither does, which would leave a pinhole in the surface.
    const bool b = castViewRay(down, {1.5, 0.5, 1}, {0, 0, -1}).hit;
    EXPECT_TRUE(a || b);
    // Parallel to the plane: a miss.
    EXPECT_FALSE(castViewRay(up, {0, 0.2, 0}, {1, 0, 0}).hit);
    // Starting on the plane: a hit at t = 0.
    const RenderViewHit on = castViewRay(up, {1.8, 0.2, 0}, {0, 0, -1});
    ASSERT_TRUE(on.hit);
    EXPECT_EQ(on.t, 0.0);
    EXPECT_NEAR(on.geometricNormal.z, 1.0, 1e-12);
    EXPECT_EQ(on.material, &scene.look.material);
}

TEST(QxLoopSurfaceRayPrimitive, NormalIsInterpolatedNotRenormalised) {
    LoopRayScene scene;
    // Tilt corner (2, 0)'s normal and shorten corner (1, 0)'s.
    scene.patches[0].normal[0][QxLoopSurfacePatch::index(2, 0)] = 1.0f;
    // Corner (2, 0) now has the normal (1, 0, 1) and corner (1, 0) has (0, 0, 0.5), so neither has
    // unit length.
    scene.patches[0].normal[2][QxLoopSurfacePatch::index(1, 0)] = 0.5f;
    const QxLoopSurfaceRayPrimitive up(scene.patches[0], 1);
    const RenderViewHit hit = castViewRay(up, {1.5, 0.25, 1}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    // Weights at (1.5, 0.25): (1,0) 0.5, (2,0) 0.25, (2,1) 0.25.
    EXPECT_NEAR(hit.shadingNormal.x, 0.25, 1e-12);
    // This sums to 0.75. A renormalised normal would have x near 0.316 and z near 0.949, so both
    // checks would fail.
    EXPECT_NEAR(hit.shadingNormal.z, 0.5 * 0.5 + 0.25 + 0.25, 1e-12);
}

TEST(QxLoopSurfaceRayPrimitive, ClippingComparesThePackedTexel) {
    const struct {
        std::uint8_t blue;
        bool hit;
    } cases[] = {{0x8F, true}, {0x8E, false}};
    for (const auto& c : cases) {
        LoopRayScene scene;
        // Blue is the high byte of the packed value, so the two cases compare as 0x8FFFFF and
        // 0x8EFFFF, and the clipping limit lies between them.
        scene.mapTexel(5, 255, 255, c.blue);
        const QxLoopSurfaceRayPrimitive primitive(scene.patches[0], 0);
        EXPECT_EQ(castViewRay(primitive, {0.8, 0.2, 1}, {0, 0, -1}).hit, c.hit) << int(c.blue);
    }
}

TEST(QxLoopSurfaceRayPrimitive, ControlTriangleMaterialAndPluginHoles) {
    LoopRayScene scene;
    RenderTestMaterial own(0x000000FFu);
    scene.figure.setPartialMaterial(1, &own.material);
    const QxLoopSurfaceRayPrimitive first(scene.patches[0], 3);
    const QxLoopSurfaceRayPrimitive second(scene.patches[1], 3);
    EXPECT_EQ(first.getMaterial(), &scene.look.material);
    EXPECT_EQ(second.getMaterial(), &own.material);
    EXPECT_EQ(castViewRay(second, {0.4, 1.8, 1}, {0, 0, -1}).material, &own.material);
    // A cross-material binding that reports a hole turns the hit into a miss.
    addRenderHoleBinding(scene.look, 1);
    // The same ray is cast twice. The binding refuses just the first hit, so the order of these
    // two checks matters.
    EXPECT_FALSE(castViewRay(first, {1.8, 1.4, 1}, {0, 0, -1}).hit);
    EXPECT_TRUE(castViewRay(first, {1.8, 1.4, 1}, {0, 0, -1}).hit);
}

TEST(QxLoopSurfaceRayPrimitive, NearlyOpaqueSurfaceBlocksTheLight) {
    LoopRayScene scene;
    scene.look.sample.opacity = 0.99995;
    const QxLoopSurfaceRayPrimitive primitive(scene.patches[0], 0);
    const RenderShadowHit shadow = castShadowRay(primitive, {0.8, 0.2, -1}, {0, 0, 2});
    ASSERT_TRUE(shadow.hit);
    EXPECT_EQ(shadow.transmission[0], 0.0);
    // t counts in lengths of the given direction: from z = -1 with a step of 2 the plane is
    // reached at 0.5, although the distance is 1. The ray also comes from behind the +z normal and
    // is still blocked.
    EXPECT_DOUBLE_EQ(shadow.t, 0.5);
}

// Texture stages -------------------------------------------------------------

struct LoopStage {
    // The corners are read once, here. Textures are looked up through the figure at each stage
    // call, so a test may map more texels after building the stage.
    explicit LoopStage(LoopRayScene& scene) : primitive(scene.patches[0], 0) {
        primitive.getCorners(corners);
    }
    // Runs the view stage without casting a ray. The normal is changed in place, while the sample
    // starts from its defaults, opacity 1 and reflectance 0.
    QxSurfaceSample view(Qx3DPoint& normal) const {
        QxSurfaceSample sample;
        primitive.applyTextures(corners, c, normal, sample);
        return sample;
    }
    QxLoopSurfaceRayPrimitive primitive;
    QxLoopSurfaceRayPrimitive::Corner corners[3];
    double c[3] = {0.6, 0.3, 0.1};
};

TEST(LoopSurfaceTextureStages, PackedTexelValues) {
    // A texel is packed as r + 256 g + 65536 b, divided by 16777215 and scaled by the strength.
    // Pure blue therefore gives about 0.996, pure red about 0.000015 and grey 51 exactly 51 / 255
    // = 0.2. At strength 2 the opacity ends at 1, but the reflectance goes on to 2.
    const struct {
        const char* name;
        int kind;
        std::uint8_t r, g, b;
        double strength;
        double opacity, reflectivity;
    } cases[] = {
        {"grey transparency", 2, 51, 51, 51, 1.0, 51.0 / 255.0, 0.0},
        {"white transparency at 2", 2, 255, 255, 255, 2.0, 1.0, 0.0},
        {"blue reflectance", 4, 0, 0, 255, 1.0, 1.0, 16711680.0 / 16777215.0},
        {"red reflectance", 4, 255, 0, 0, 1.0, 1.0, 255.0 / 16777215.0},
        {"white reflectance at 2", 4, 255, 255, 255, 2.0, 1.0, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopRayScene scene;
        scene.mapTexel(c.kind, c.r, c.g, c.b, c.strength);
        LoopStage stage(scene);
        Qx3DPoint normal(0, 0, 1);
        const QxSurfaceSample sample = stage.view(normal);
        EXPECT_NEAR(sample.opacity, c.opacity, 1e-15);
        EXPECT_NEAR(sample.reflectance, c.reflectivity, 1e-15);
    }
}

TEST(LoopSurfaceTextureStages, TransparentColourTexelIsInert) {
    LoopRayScene scene;
    QxTexture& texture = scene.mapTexel(2, 10, 20, 30);
    // The texel equals the transparent colour in all three channels, so the stage skips it.
    // Applied, it would give an opacity of 1971210 / 16777215, about 0.117.
    texture.transparentColorOn = true;
    texture.transparentColor[0] = 10;
    texture.transparentColor[1] = 20;
    texture.transparentColor[2] = 30;
    LoopStage stage(scene);
    Qx3DPoint normal(0, 0, 1);
    EXPECT_EQ(stage.view(normal).opacity, 1.0);
}

TEST(LoopSurfaceTextureStages, BumpOnTheMicroTriangle) {
    // A uniform bump leaves the direction (the normal is renormalised) ...
    {
        LoopRayScene scene;
        scene.mapTexel(1, 90, 90, 90, 3.0);
        LoopStage stage(scene);
        // Length 2 serves as a marker: it becomes 1 when the stage bends and renormalises the
        // normal, and stays 2 when the stage leaves it alone.
        Qx3DPoint normal(0, 0, 2);
        stage.view(normal);
        EXPECT_NEAR(normal.z, 1.0, 1e-12);
        EXPECT_NEAR(normal.x, 0.0, 1e-12);
    }
    // ... equal coordinates at the three control corners leave it alone.
    {
        LoopRayScene scene;
        scene.mapTexel(1, 90, 90, 90, 3.0);
        // The getter takes the kind first and then the triangle, the reverse of the setter used in
        // mapTexel.
        QxTriangleTexCoords* coords = scene.figure.getTriangleTextureCoords(1, 0);
        for (int k = 0; k < 3; ++k)
            coords->u[k] = coords->v[k] = 0.25f;
        LoopStage stage(scene);
        Qx3DPoint normal(0, 0, 2);
        stage.view(normal);
        EXPECT_EQ(normal.z, 2.0);
    }
}

TEST(LoopSurfaceTextureStages, BumpColumnsAndWrap) {
    auto texture = std::make_unique<QxTexture>();
    texture->getImage().create(4, 1);
    const std::uint8_t greys[4] = {0, 60, 200, 90};
    for (int i = 0; i < 4; ++i)
        texture->getImage().setPixel(i, 0, greys[i], greys[i], greys[i]);
    const QxBumpSettings settings{768.0, true};
    // Returns the slope along the columns and drops the one along the rows. With four columns s =
    // 0.375 gives X = 1.5 and a slope of 420 / 768 = 0.546875.
    const auto gradient = [&](double s) {
        double gx = 0.0, gy = 0.0;
        EXPECT_TRUE(textureBumpGradient(*texture, s, 0.5, settings, gx, gy));
        return gx;
    };
    // d exactly 0.5 (X = 1.5): columns 0, 1, 2 with t = 1, so the slope is
    // grey(2) - grey(1).
    EXPECT_DOUBLE_EQ(gradient(0.375), 3.0 * (200 - 60) / 768.0);
    EXPECT_EQ(gradient(-0.25), gradient(0.75));
    // A tiny negative coordinate reads the columns of 0, never column W.
    EXPECT_NEAR(gradient(-1e-9), gradient(0.0), 1e-6);
}

TEST(LoopSurfaceTextureStages, ShadowStageReadsOnlyColourBumpAndTransparency) {
    LoopRayScene scene;
    scene.mapTexel(3, 255, 255, 255);
    scene.mapTexel(4, 255, 255, 255);
    scene.mapTexel(6, 255, 255, 255);
    LoopStage stage(scene);
    float filter[3] = {0.25f, 0.25f, 0.25f};
    double opacity = 0.5;
    Qx3DPoint normal(0, 0, 1);
    stage.primitive.applyShadowTextures(stage.corners, stage.c, filter, opacity, normal);
    EXPECT_EQ(filter[0], 0.25f);
    EXPECT_EQ(opacity, 0.5);
    scene.mapTexel(2, 255, 255, 255, 0.5);
    stage.primitive.applyShadowTextures(stage.corners, stage.c, filter, opacity, normal);
    // The texture replaces the opacity with 0.5 * 1. A product with the earlier 0.5 would give
    // 0.25.
    EXPECT_NEAR(opacity, 0.5, 1e-15);
    scene.mapTexel(0, 255, 0, 0);
    stage.primitive.applyShadowTextures(stage.corners, stage.c, filter, opacity, normal);
    EXPECT_FLOAT_EQ(filter[0], 1.0f);
    EXPECT_EQ(filter[1], 0.0f);
}

} // namespace
