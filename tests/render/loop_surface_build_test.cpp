// Meshes the scene build renders as their Loop surface: a displacing bump
// texture makes the build refine the fitted surface twice, displace it and
// make one micro-triangle primitive per cell of every patch.

#include "figures/materials/QxTexture.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/engine/QxRenderScene.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/render/render_material_support.h"
#include "tests/subdivision/loop_surface_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The nearest hit of a ray straight down the z axis from z = 5.
double loopBuildTopHit(const std::vector<QxRayPrimitive*>& primitives) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const QxRayPrimitive* p : primitives) {
        const RenderViewHit hit = castViewRay(*p, {0.01, 0.02, 5}, {0, 0, -1});
        if (hit.hit)
            nearest = std::min(nearest, hit.t);
    }
    return 5.0 - nearest;
}

TEST(LoopSurfaceBuild, DisplacingBumpRendersTheDisplacedSurface) {
    RenderTestMaterial look;
    const auto figure = loopTest::icosahedronFigure();
    figure->setMaterial(&look.material);
    QxTexture white;
    white.getImage().create(1, 1);
    white.getImage().setPixel(0, 0, 255, 255, 255);
    white.bumpDisplacement = true;
    for (int t = 0; t < 20; ++t) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->texture = &white;
        figure->setTriangleTextureCoords(std::move(coords), t, 1);
    }
    ASSERT_TRUE(figure->hasDisplacement());

    QxFigureBuildResult result;
    buildFigurePrimitives(result, *figure, nullptr, QxFigureBuildContext{});
    // No footprint: level 0, plus the two steps of a displaced mesh.
    ASSERT_EQ(result.getPrimitives().size(), 320u);
    for (const QxRayPrimitive* p : result.getPrimitives()) {
        ASSERT_NE(dynamic_cast<const QxLoopSurfaceRayPrimitive*>(p), nullptr);
        EXPECT_FALSE(p->isTriangle());
    }

    // The same surface undisplaced, for comparison.
    QxLoopSurface surface(*figure);
    surface.refine();
    surface.refine();
    std::vector<std::unique_ptr<QxLoopSurfacePatch>> patches;
    ASSERT_TRUE(surface.makePatches(patches));
    std::vector<QxRayPrimitivePtr> plain;
    for (const auto& patch : patches)
        makeLoopSurfacePrimitives(plain, *patch);
    std::vector<QxRayPrimitive*> plainList;
    for (const auto& p : plain)
        plainList.push_back(p.get());
    ASSERT_EQ(plainList.size(), 320u);

    double max[3], min[3];
    figure->getMesh()->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    const double h = 0.5 * 0.05 * std::max({max[0] - min[0], max[1] - min[1], max[2] - min[2]});
    const double lift = loopBuildTopHit(result.getPrimitives()) - loopBuildTopHit(plainList);
    EXPECT_GT(lift, 0.9 * h);
    EXPECT_LT(lift, 1.1 * h);
}

// The fitted icosahedron refined twice, filed into the render scene: a 64 x 48
// image of nearest-hit normals looking down the z axis shows a smooth ball,
// every normal close to the direction of its hit point from the centre.
TEST(LoopSurfaceBuild, RenderSceneShowsASmoothBall) {
    RenderTestMaterial look;
    const auto figure = loopTest::icosahedronFigure();
    figure->setMaterial(&look.material);
    QxLoopSurface surface(*figure);
    surface.refine();
    surface.refine();
    std::vector<std::unique_ptr<QxLoopSurfacePatch>> patches;
    ASSERT_TRUE(surface.makePatches(patches));
    std::vector<QxRayPrimitivePtr> primitives;
    for (const auto& patch : patches)
        makeLoopSurfacePrimitives(primitives, *patch);
    ASSERT_EQ(primitives.size(), 320u);
    std::vector<QxRayPrimitive*> list;
    for (const auto& p : primitives)
        list.push_back(p.get());
    QxRenderScene scene;
    scene.computeBounds(list);
    scene.build(renderSceneTestPlainCamera(), true);

    int hits = 0;
    for (int row = 0; row < 48; ++row)
        for (int column = 0; column < 64; ++column) {
            const double x = (column + 0.5 - 32.0) / 24.0;
            const double y = (row + 0.5 - 24.0) / 24.0;
            const double r = std::sqrt(x * x + y * y);
            Qx3DPoint point, shading, geometric;
            QxSurfaceSample sample;
            QxMaterial* material = nullptr;
            std::unique_ptr<QxHitContext> context;
            const QxRayPrimitive* hit = scene.findNearestHit(
                {x, y, 5}, {0, 0, -1}, 0, point, shading, geometric, sample, material, context);
            if (r < 0.8) {
                ASSERT_NE(hit, nullptr) << column << " " << row;
            } else if (r > 1.05) {
                EXPECT_EQ(hit, nullptr) << column << " " << row;
            }
            if (hit == nullptr)
                continue;
            ++hits;
            EXPECT_GT(point.z, 0.0);
            EXPECT_GT(Qx3DPoint::dot(shading.normalized(), point.normalized()), 0.98)
                << column << " " << row;
        }
    EXPECT_GT(hits, 48 * 64 / 4);
}

} // namespace
