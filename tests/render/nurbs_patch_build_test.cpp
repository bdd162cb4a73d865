// The scene build's direct rendering of surfaces: patches cut from the
// surface, their rectangles and tolerances, and which patches the trim
// curves keep, drop or mark for the per-hit test.
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/engine/QxRenderInstance.h"
#include "render/primitives/QxNurbsPatchRayPrimitive.h"
#include "render/primitives/QxNurbsSurfaceRayPrimitive.h"
#include "tests/figures/nurbs_surface_test_shapes.h"
#include "tests/nurbs/tessellation_shapes.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

QxFigureBuildContext patchBuildDirect() {
    QxFigureBuildContext context;
    context.settings.nurbsSurfaceDirectRendering = true;
    return context;
}

std::vector<const QxNurbsPatchRayPrimitive*> patchBuildList(const QxFigureBuildResult& result) {
    std::vector<const QxNurbsPatchRayPrimitive*> patches;
    for (const QxRayPrimitive* primitive : result.getPrimitives()) {
        const auto* patch = dynamic_cast<const QxNurbsPatchRayPrimitive*>(primitive);
        EXPECT_NE(patch, nullptr);
        patches.push_back(patch);
    }
    return patches;
}

// The first primitive hit by a ray straight down at (x, y), or null.
const QxRayPrimitive* patchBuildHit(const QxFigureBuildResult& result, double x, double y,
                                    RenderViewHit* out = nullptr) {
    for (const QxRayPrimitive* primitive : result.getPrimitives()) {
        const RenderViewHit hit = castViewRay(*primitive, {x, y, 5}, {0, 0, -1});
        if (hit.hit) {
            if (out != nullptr) {
                *out = hit;
            }
            return primitive;
        }
    }
    return nullptr;
}

TEST(BuildNurbsPatches, SpansAreCutByHalfTheDrawingPrecision) {
    RenderTestMaterial look;
    // Two spans per direction (5 control points, degree 3), precision 6: three
    // pieces per span, 6 x 6 patches.
    auto figure = surface_test::makeFigure(surface_test::bentSurface(5, 5), 6);
    figure->setMaterial(&look.material);
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *figure, nullptr, patchBuildDirect());
    const auto patches = patchBuildList(result);
    ASSERT_EQ(patches.size(), 36u);
    for (std::size_t k = 0; k < patches.size(); ++k) {
        SCOPED_TRACE(k);
        const QxNurbsPatchRayPrimitive& patch = *patches[k];
        EXPECT_EQ(patch.getDegreeU(), 3);
        EXPECT_EQ(patch.getDegreeV(), 3);
        EXPECT_EQ(patch.getControlPointCount(), 16u);
        EXPECT_FALSE(patch.isTrimmed());
        // Rows in v, each row in u.
        EXPECT_NEAR(patch.getULow(), static_cast<double>(k % 6) / 6.0, 1e-6);
        EXPECT_NEAR(patch.getVLow(), static_cast<double>(k / 6) / 6.0, 1e-6);
        EXPECT_NEAR(patch.getUWidth(), 1.0 / 6.0, 1e-6);
        // No footprint: the geometric tolerance.
        EXPECT_FLOAT_EQ(patch.getTolerance(), 5e-5f);
    }
    // The patches lie on the surface: a ray meets it where the surface is.
    const QxNurbsSurface& surface = *figure->getSurface();
    for (const double p : {0.1, 0.45, 0.7}) {
        Qx3DPoint onSurface;
        ASSERT_TRUE(surface.getPosition3D(p, 1 - p, onSurface));
        RenderViewHit hit;
        const QxRayPrimitive* primitive = patchBuildHit(result, onSurface.x, onSurface.y, &hit);
        ASSERT_NE(primitive, nullptr) << p;
        EXPECT_NEAR(5.0 - hit.t, onSurface.z, 1e-4) << p;
    }
    // A precision of 1 cuts nothing: one patch per span.
    figure->drawPrecision = 1;
    QxFigureBuildResult coarse;
    buildFigurePrimitives(coarse, *figure, nullptr, patchBuildDirect());
    EXPECT_EQ(coarse.getPrimitives().size(), 4u);
}

TEST(BuildNurbsPatches, ToleranceIsAQuarterOfTheFootprint) {
    auto figure = surface_test::makeFigure(surface_test::flatSurface(), 2);
    QxRenderSceneContext scene;
    scene.setSpotSizeReference({0, 0, 10}, true, 0.004, {0, 0, 0});
    QxFigureBuildContext context = patchBuildDirect();
    context.scene = &scene;
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *figure, nullptr, context);
    ASSERT_EQ(result.getPrimitives().size(), 1u);
    EXPECT_FLOAT_EQ(patchBuildList(result)[0]->getTolerance(), 0.001f);
    // Without direct rendering the tessellation is traced instead.
    QxFigureBuildResult tessellated;
    buildFigurePrimitives(tessellated, *figure, nullptr, {});
    ASSERT_FALSE(tessellated.getPrimitives().empty());
    EXPECT_NE(dynamic_cast<const QxNurbsSurfaceRayPrimitive*>(tessellated.getPrimitives()[0]),
              nullptr);
}

// What the build made of patch (column, row) of a 4 x 4 cut: absent, kept
// unmarked or kept for the per-hit trim test.
enum class PatchBuildState { absent, inside, crossed };

std::vector<PatchBuildState> patchBuildStates(const QxFigureBuildResult& result) {
    std::vector<PatchBuildState> states(16, PatchBuildState::absent);
    float lastKey = -1.0f;
    for (const QxNurbsPatchRayPrimitive* patch : patchBuildList(result)) {
        const int column = static_cast<int>(patch->getULow() * 4.0f + 0.5f);
        const int row = static_cast<int>(patch->getVLow() * 4.0f + 0.5f);
        const float key = patch->getVLow() * 8.0f + patch->getULow();
        EXPECT_GT(key, lastKey); // rows in v, then u
        lastKey = key;
        states[static_cast<std::size_t>(row * 4 + column)] =
            patch->isTrimmed() ? PatchBuildState::crossed : PatchBuildState::inside;
    }
    return states;
}

TEST(BuildNurbsPatches, TrimCurvesDropMarkAndKeepPatches) {
    using S = PatchBuildState;
    constexpr S o = S::absent;
    constexpr S i = S::inside;
    constexpr S x = S::crossed;
    struct Case {
        const char* name;
        std::vector<QxBSplineCurve> loops;
        std::vector<S> states; // row 0 (lowest v) first
    };
    const Case cases[] = {
        {"one loop",
         {tess_test::rectangle(0.3, 0.3, 0.95, 0.95)},
         {o, o, o, o,  //
          o, x, x, x,  // the loop's bottom edge ends inside this row
          o, x, i, x,  //
          o, x, x, x}},
        {"two loops side by side",
         {tess_test::rectangle(0.05, 0.3, 0.2, 0.95), tess_test::rectangle(0.8, 0.3, 0.95, 0.95)},
         {o, o, o, o,  //
          x, x, x, x,  //
          x, o, o, x,  // between the loops two pieces lie beside: outside
          x, x, x, x}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto figure = std::make_unique<QxNurbsSurfaceFigure>();
        figure->drawPrecision = 8; // four pieces per direction
        for (const QxBSplineCurve& loop : c.loops) {
            figure->addTrimCurve(nullptr, new QxBSplineCurve(loop));
        }
        figure->setShape(new QxNurbsSurface(surface_test::flatSurface()));
        QxFigureBuildResult result;
        buildFigurePrimitives(result, *figure, nullptr, patchBuildDirect());
        EXPECT_EQ(patchBuildStates(result), c.states);
        // Rays: inside the loop something answers, outside nothing does.
        EXPECT_EQ(patchBuildHit(result, 0.5, 0.1), nullptr);
        EXPECT_EQ(patchBuildHit(result, 0.5, 0.6) != nullptr, c.loops.size() == 1);
        EXPECT_NE(patchBuildHit(result, 0.9, 0.6), nullptr);
        EXPECT_EQ(patchBuildHit(result, 0.97, 0.6), nullptr);
    }
}

TEST(BuildNurbsPatches, MembersOfAPartUseTheDefinitionsFootprint) {
    auto figure = surface_test::makeFigure(surface_test::flatSurface(), 2);
    QxPart part;
    QxPartReference reference(&part);
    QxRenderSceneContext scene;
    scene.setSpotSizeReference({0, 0, 10}, true, 0.004, {0, 0, 0});
    scene.setPartFootprint(&part, 0.02);
    QxFigureBuildContext context = patchBuildDirect();
    context.scene = &scene;
    QxFigureBuildResult result;
    std::vector<QxRayPrimitivePtr> members;
    buildFigurePrimitives(result, *figure, &reference, context, &members);
    ASSERT_EQ(members.size(), 1u);
    const auto* patch = dynamic_cast<const QxNurbsPatchRayPrimitive*>(members[0].get());
    ASSERT_NE(patch, nullptr);
    EXPECT_FLOAT_EQ(patch->getTolerance(), 0.005f);
}

TEST(BuildNurbsPatches, APartsSceneOfPatchesAnswersRaysOnTheSurface) {
    RenderTestMaterial look;
    auto* surface = surface_test::makeFigure(surface_test::bentSurface(5, 5), 4).release();
    surface->setMaterial(&look.material);
    QxPart part;
    part.setFigures({surface}, true);
    auto* reference = new QxPartReference(&part);
    reference->setPlacement(10, 0, 0, 0, 0, 0, 1, 1, 1);
    QxPartFigure placed(reference);
    QxFigureBuildResult result;
    buildFigurePrimitives(result, placed, nullptr, patchBuildDirect());
    ASSERT_EQ(result.getPrimitives().size(), 1u);
    const QxRenderInstance* instance = result.findInstance(&part);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getProxyCount(), 16u); // 2 x 2 spans, each cut in two
    const QxNurbsSurface& shape = *surface->getSurface();
    for (const double p : {0.15, 0.5, 0.8}) {
        SCOPED_TRACE(p);
        Qx3DPoint onSurface;
        ASSERT_TRUE(shape.getPosition3D(p, 0.3, onSurface));
        const Qx3DPoint origin(onSurface.x + 10, onSurface.y, 5);
        const RenderViewHit hit = castViewRay(*result.getPrimitives()[0], origin, {0, 0, -1});
        ASSERT_TRUE(hit.hit);
        EXPECT_NEAR(5.0 - hit.t, onSurface.z, 1e-4);
        EXPECT_EQ(hit.material, &look.material);
    }
}

// A tube around the z axis: closed periodic cubic in u (8 points), a straight
// cubic from z = 0 to z = 2 in v.
QxNurbsSurface patchBuildTube() {
    const int n = 8;
    std::vector<double> knotsU;
    for (int i = 0; i < n + 7; ++i) {
        knotsU.push_back(i);
    }
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < n; ++i) {
            const double a = 2 * 3.141592653589793 * i / n;
            grid.emplace_back(std::cos(a), std::sin(a), 2.0 * j / 3, 1.0);
        }
    }
    return QxNurbsSurface(knotsU, tess_test::clampedKnots(4, 3), n, 4, grid, 3, 3, true, false);
}

TEST(BuildNurbsPatches, AClosedDirectionIsCutRoundItsSeam) {
    auto figure = surface_test::makeFigure(patchBuildTube(), 2);
    ASSERT_TRUE(figure->getSurface()->isClosed(1));
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *figure, nullptr, patchBuildDirect());
    const auto patches = patchBuildList(result);
    ASSERT_EQ(patches.size(), 8u); // every span of the ring, the wrapping one included
    float covered = 0.0f;
    for (const QxNurbsPatchRayPrimitive* patch : patches) {
        covered += patch->getUWidth();
        EXPECT_GE(patch->getULow(), -1e-6f);
        EXPECT_LE(patch->getULow() + patch->getUWidth(), 1.0f + 1e-6f);
    }
    EXPECT_NEAR(covered, 1.0, 1e-5);
    // A line across the axis meets the ring twice, once on each side.
    std::vector<double> crossings;
    std::vector<QxNurbsPatchHit> hits;
    for (const QxNurbsPatchRayPrimitive* patch : patches) {
        patch->findHits({-3, 0.1, 0.7}, {1, 0, 0}, hits);
        for (const QxNurbsPatchHit& hit : hits) {
            crossings.push_back(hit.point.x);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    crossings.erase(std::unique(crossings.begin(), crossings.end(),
                                [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
                    crossings.end());
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_LT(crossings[0], -0.5);
    EXPECT_GT(crossings[1], 0.5);
    EXPECT_NEAR(crossings[0], -crossings[1], 1e-3);
}

} // namespace
