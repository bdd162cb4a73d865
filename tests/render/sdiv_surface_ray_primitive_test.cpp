#include "figures/materials/QxFunctionalMaterial.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxSDivSurfaceRayPrimitive.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Qx3DPoint sdivCentroid(const QxSDivSubdividedTriangle& cell) {
    return (cell.positions[0] + cell.positions[1] + cell.positions[2]) * (1.0 / 3.0);
}

TEST(QxSDivSurfaceRayPrimitive, EvenAndOddTrianglesShareTheCellDiagonal) {
    auto figure = sdivfig::makeQuadFigure();
    const QxSDivSurfaceRayPrimitive lower(*figure, 0);
    const QxSDivSurfaceRayPrimitive upper(*figure, 1);
    QxSDivSubdividedTriangle a;
    QxSDivSubdividedTriangle b;
    ASSERT_TRUE(lower.readTriangle(a));
    ASSERT_TRUE(upper.readTriangle(b));
    EXPECT_EQ(a.positions[1], b.positions[2]);
    EXPECT_EQ(a.positions[2], b.positions[1]);
    // Each answers a ray through its own middle only.
    const Qx3DPoint down(0, 0, -1);
    EXPECT_TRUE(castViewRay(lower, sdivCentroid(a) + Qx3DPoint(0, 0, 1), down).hit);
    EXPECT_FALSE(castViewRay(lower, sdivCentroid(b) + Qx3DPoint(0, 0, 1), down).hit);
    EXPECT_TRUE(castViewRay(upper, sdivCentroid(b) + Qx3DPoint(0, 0, 1), down).hit);
    EXPECT_TRUE(lower.isTriangle());
}

TEST(QxSDivSurfaceRayPrimitive, ADroppedCacheGivesMissesAndIsNotRebuilt) {
    RenderTestMaterial look;
    auto figure = sdivfig::makeQuadFigure();
    figure->setMaterial(&look.material);
    QxFigureBuildResult result;
    QxFigureBuildContext context;
    context.settings.sDivSurfaceAutoDivision = false;
    buildFigurePrimitives(result, *figure, nullptr, context);
    ASSERT_FALSE(result.getPrimitives().empty());
    const QxRayPrimitive& first = *result.getPrimitives()[0];
    QxSDivSubdividedTriangle cell;
    ASSERT_TRUE(static_cast<const QxSDivSurfaceRayPrimitive&>(first).readTriangle(cell));
    const Qx3DPoint above = sdivCentroid(cell) + Qx3DPoint(0, 0, 1);
    EXPECT_TRUE(castViewRay(first, above, {0, 0, -1}).hit);
    figure->subdivisionCache.reset();
    EXPECT_FALSE(castViewRay(first, above, {0, 0, -1}).hit);
    EXPECT_FALSE(castShadowRay(first, above, {0, 0, -2}).hit);
    EXPECT_EQ(figure->subdivisionCache, nullptr);
}

TEST(QxSDivSurfaceRayPrimitive, PatchMaterialOverridesTheFiguresForHits) {
    RenderTestMaterial look;
    RenderTestMaterial own(0x000000FFu);
    auto figure = sdivfig::makeQuadFigure();
    figure->setMaterial(&look.material);
    QxSDivFaceMaterial faceMaterial;
    ASSERT_TRUE(figure->controlMesh()->getFaceMaterial(0, faceMaterial));
    figure->controlMesh()->faces[0]->material = &own.material;
    figure->updateSubdivision();
    const QxSDivSurfaceRayPrimitive primitive(*figure, 0);
    QxSDivSubdividedTriangle cell;
    ASSERT_TRUE(primitive.readTriangle(cell));
    const RenderViewHit hit =
        castViewRay(primitive, sdivCentroid(cell) + Qx3DPoint(0, 0, 1), {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.material, &own.material);
    EXPECT_FLOAT_EQ(hit.sample.diffuse[0], 1.0f);
    EXPECT_EQ(primitive.getMaterial(), &look.material);
}

// A binding that asks for displacement.
class SDivDisplacingBinding : public QxFunctionalMaterial {
public:
    std::unique_ptr<QxFunctionalMaterial> clone() const override {
        return std::make_unique<SDivDisplacingBinding>(*this);
    }
    bool isDisplacement() const override { return true; }
};

TEST(BuildSDivSurface, LevelsRecordsAndRestoration) {
    RenderTestMaterial look;
    auto figure = sdivfig::makeQuadFigure();
    figure->setMaterial(&look.material);
    ASSERT_EQ(figure->level, 2);
    // The quad's face diagonal is sqrt 2: a footprint of 0.06 gives
    // log2(sqrt 2 / 0.24) = 2.56, level 2, the current one.
    QxRenderSceneContext scene;
    scene.setSpotSizeReference({0, 0, 10}, true, 0.06, {0, 0, 0});
    QxFigureBuildContext context;
    context.scene = &scene;
    context.settings.sDivSurfaceAutoDivisionCount = 5;
    {
        QxFigureBuildResult result;
        buildFigurePrimitives(result, *figure, nullptr, context);
        EXPECT_EQ(result.getRestorationCount(), 0u);
        EXPECT_EQ(figure->level, 2);
        EXPECT_EQ(result.getPrimitives().size(),
                  static_cast<std::size_t>(figure->getSubdividedTriangleCount()));
    }
    look.material.addEffect(std::make_unique<SDivDisplacingBinding>());
    ASSERT_TRUE(figure->hasDisplacement());
    const std::int64_t before = figure->getSubdividedTriangleCount();
    {
        QxFigureBuildResult result;
        buildFigurePrimitives(result, *figure, nullptr, context);
        EXPECT_EQ(result.getRestorationCount(), 1u);
        EXPECT_EQ(figure->level, 4); // two above the estimate
        result.undoRestorations(nullptr);
        EXPECT_EQ(result.getRestorationCount(), 0u);
    }
    EXPECT_EQ(figure->level, 2);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), before);
    // Never above the maximum.
    context.settings.sDivSurfaceAutoDivisionCount = 3;
    QxFigureBuildResult capped;
    buildFigurePrimitives(capped, *figure, nullptr, context);
    EXPECT_EQ(figure->level, 3);
    capped.undoRestorations(nullptr);
    EXPECT_EQ(figure->level, 2);
}

} // namespace
