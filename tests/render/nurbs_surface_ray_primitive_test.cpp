/*
 * Turns flat NURBS surface figures into ray primitives and checks what those primitives answer.
 * Each test makes a figure, runs buildFigurePrimitives into a result and then examines the list in
 * that result. Two of the tests also cast rays straight down through a helper that walks the list.
 * The primitives are built once per test, so a later change to the figure is met by the same
 * primitives.
 */
#include "figures/materials/QxTexture.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/primitives/QxNurbsSurfaceRayPrimitive.h"
#include "tests/figures/nurbs_surface_test_shapes.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The first tessellation primitive hit by a ray straight down at (x, y), or -1.
int nurbsSurfaceHitIndex(const QxFigureBuildResult& result, double x, double y,
                         RenderViewHit* out = nullptr) {
    const auto& list = result.getPrimitives();
    // The walk follows list order and not distance along the ray, which is enough here because the
    // surface is flat. On a miss, out keeps its old content, so callers check the index before
    // they read the hit.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const RenderViewHit hit = castViewRay(*list[i], {x, y, 5}, {0, 0, -1});
        if (hit.hit) {
            if (out != nullptr) {
                *out = hit;
            }
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(QxNurbsSurfaceRayPrimitive, TessellationTrianglesCoverTheirSeams) {
    RenderTestMaterial look;
    auto figure = surface_test::makeFigure(surface_test::flatSurface(), 4);
    figure->setMaterial(&look.material);
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *figure, nullptr, {});
    ASSERT_EQ(result.getPrimitives().size(),
              static_cast<std::size_t>(figure->getTriangleCount()));
    // Without this check a figure with no triangles would pass the size comparison as 0 == 0.
    ASSERT_FALSE(result.getPrimitives().empty());
    // On the diagonal of a cell and on a cell edge alike something answers.
    RenderViewHit hit;
    for (const double p : {0.125, 0.25, 0.5, 0.3}) {
        SCOPED_TRACE(p);
        EXPECT_GE(nurbsSurfaceHitIndex(result, p, p, &hit), 0);
        // The ray starts at z = 5 with a direction of length one, so t = 5 puts the hit on the
        // plane z = 0.
        EXPECT_NEAR(hit.t, 5.0, 1e-9);
        EXPECT_EQ(hit.material, &look.material);
    }
    EXPECT_TRUE(result.getPrimitives()[0]->isTriangle());
}

TEST(QxNurbsSurfaceRayPrimitive, DirectRenderingMakesNoTessellationPrimitive) {
    auto figure = surface_test::makeFigure(surface_test::flatSurface(), 4);
    QxFigureBuildContext context;
    context.settings.nurbsSurfaceDirectRendering = true;
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *figure, nullptr, context);
    // An empty list would let the loop below pass without looking at a single primitive.
    ASSERT_FALSE(result.getPrimitives().empty()); // Bezier patches instead
    for (const QxRayPrimitive* primitive : result.getPrimitives()) {
        EXPECT_EQ(dynamic_cast<const QxNurbsSurfaceRayPrimitive*>(primitive), nullptr);
    }
}

TEST(QxNurbsSurfaceRayPrimitive, OffsetByOneChangesNothing) {
    RenderTestMaterial look;
    auto figure = surface_test::makeFigure(surface_test::flatSurface(), 4);
    figure->setMaterial(&look.material);
    auto texture = std::make_unique<QxTexture>();
    // With interpolation off a lookup gives one texel's colour, so the colours can be compared
    // exactly.
    texture->interpolation = false;
    texture->getImage().create(2, 2);
    texture->getImage().setPixel(0, 0, 255, 0, 0);
    texture->getImage().setPixel(1, 0, 0, 255, 0);
    texture->getImage().setPixel(0, 1, 0, 0, 255);
    texture->getImage().setPixel(1, 1, 255, 255, 0);
    figure->setTextureBinding(0, texture.get(), 0.0f, 0.0f, 1.0f, 1.0f);
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *figure, nullptr, {});
    RenderViewHit plain;
    RenderViewHit shifted;
    for (const double p : {0.2, 0.7}) {
        // The rays fall at (0.2, 0.8) and (0.7, 0.3), in opposite quarters of the unit square.
        ASSERT_GE(nurbsSurfaceHitIndex(result, p, 1 - p, &plain), 0);
        figure->setTextureBinding(0, texture.get(), 1.0f, 0.0f, 1.0f, 1.0f);
        ASSERT_GE(nurbsSurfaceHitIndex(result, p, 1 - p, &shifted), 0);
        // Puts the offset back to 0, so that the next value of p again starts from the plain
        // binding.
        figure->setTextureBinding(0, texture.get(), 0.0f, 0.0f, 1.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(plain.sample.diffuse[c], shifted.sample.diffuse[c]) << p;
        }
    }
}

} // namespace
