// Meshes the scene build renders as their Loop surface: a displacing bump
// texture makes the build refine the fitted surface twice, displace it and
// make one micro-triangle primitive per cell of every patch.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "tests/render/golden_ppm.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/render/render_material_support.h"
#include "tests/subdivision/loop_surface_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

// The icosahedron of the tests above with a displacing white bump texture
// on every triangle.
std::unique_ptr<QxTriangleMeshFigure> loopBuildDisplacedIcosahedron(QxMaterial& material,
                                                                    QxTexture& white) {
    auto figure = loopTest::icosahedronFigure();
    figure->setMaterial(&material);
    white.getImage().create(1, 1);
    white.getImage().setPixel(0, 0, 255, 255, 255);
    white.bumpDisplacement = true;
    for (int t = 0; t < figure->getTriangleCount(); ++t) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->texture = &white;
        figure->setTriangleTextureCoords(std::move(coords), t, 1);
    }
    return figure;
}

// The largest squared box diagonal of the figure's triangles (what the build
// compares with the footprint).
double loopBuildLargestDiagonalSquared(const QxTriangleMeshFigure& figure) {
    double largest = 0.0;
    for (int i = 0; i < figure.getTriangleCount(); ++i) {
        QxTriangleMeshVertex* c[3] = {nullptr, nullptr, nullptr};
        getMeshTriangleCorners(*figure.getMesh(), i, c[0], c[1], c[2]);
        Qx3DPoint low = *c[0];
        Qx3DPoint high = *c[0];
        for (const QxTriangleMeshVertex* p : c) {
            low = Qx3DPoint(std::min(low.x, p->x), std::min(low.y, p->y), std::min(low.z, p->z));
            high = Qx3DPoint(std::max(high.x, p->x), std::max(high.y, p->y), std::max(high.z, p->z));
        }
        largest = std::max(largest, Qx3DPoint::dot(high - low, high - low));
    }
    return largest;
}

// A displaced mesh is refined two steps beyond its footprint level b, also
// when b is zero or negative, and never beyond the automatic division count:
// k = b + 2 clamped to 0 ... count. Each face of the icosahedron gives 4^k
// micro-triangles.
TEST(LoopSurfaceBuild, DisplacedMeshRefinesTwoStepsBeyondItsLevelWithinTheCount) {
    RenderTestMaterial look;
    QxTexture white;
    const auto figure = loopBuildDisplacedIcosahedron(look.material, white);
    ASSERT_TRUE(figure->hasDisplacement());
    const double diagonal = std::sqrt(loopBuildLargestDiagonalSquared(*figure));
    ASSERT_GT(diagonal, 0.0);

    const struct {
        double log2Ratio; // log2(diagonal / (4 footprint)): trunc gives b
        int count;        // tMeshAutoDivisionCount
        int steps;        // k
    } cases[] = {
        {-3.5, 5, 0}, // b clamped to -2: k = 0, the control triangles
        {-1.5, 5, 1}, // b = -1
        {-0.5, 5, 2}, // b = 0 (truncated towards zero)
        {0.5, 5, 2},  // b = 0
        {1.5, 5, 3},  // b = 1
        {0.5, 1, 1},  // k = 2 clamped to the count
        {0.5, 0, 0},  // a count of 0 refines nothing
        {3.5, 2, 2},  // b clamped to the count, k as well
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log2Ratio);
        SCOPED_TRACE(c.count);
        QxRenderSceneContext scene;
        scene.setSpotSizeReference({0, 0, 10}, true, diagonal / (4.0 * std::exp2(c.log2Ratio)),
                                   {0, 0, 0});
        QxFigureBuildContext context;
        context.scene = &scene;
        context.settings.tMeshAutoDivisionCount = c.count;
        QxFigureBuildResult result;
        buildFigurePrimitives(result, *figure, nullptr, context);
        EXPECT_EQ(result.getPrimitives().size(), std::size_t{20} << (2 * c.steps));
        for (const QxRayPrimitive* p : result.getPrimitives())
            ASSERT_NE(dynamic_cast<const QxLoopSurfaceRayPrimitive*>(p), nullptr);
    }
}

// The fitted icosahedron refined twice, filed into the render scene: a 64 x 48
// image of nearest-hit normals looking down the z axis shows a smooth ball,
// every normal close to the direction of its hit point from the centre, and
// matches the stored golden picture (normal components mapped to 0 ... 255,
// misses black).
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
    std::vector<std::uint8_t> picture;
    picture.reserve(64 * 48 * 3);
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
            if (hit == nullptr) {
                picture.insert(picture.end(), {0, 0, 0});
                continue;
            }
            ++hits;
            EXPECT_GT(point.z, 0.0);
            const Qx3DPoint n = shading.normalized();
            EXPECT_GT(Qx3DPoint::dot(n, point.normalized()), 0.98) << column << " " << row;
            for (const double component : {n.x, n.y, n.z})
                picture.push_back(static_cast<std::uint8_t>(
                    std::lround(std::clamp((component + 1.0) * 127.5, 0.0, 255.0))));
        }
    EXPECT_GT(hits, 48 * 64 / 4);

    // The picture is deterministic; the tolerance absorbs the last bits of
    // the floating-point sums on another compiler.
    const std::filesystem::path golden =
        std::filesystem::path(__FILE__).parent_path() / "data" / "loop_surface_normals.ppm";
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(loadGoldenPpm(golden, 64, 48, picture, expected));
    int coverageMismatches = 0;
    int worstComponent = 0;
    for (std::size_t i = 0; i < picture.size(); i += 3) {
        const bool seen = picture[i] != 0 || picture[i + 1] != 0 || picture[i + 2] != 0;
        const bool seenBefore = expected[i] != 0 || expected[i + 1] != 0 || expected[i + 2] != 0;
        if (seen != seenBefore) {
            ++coverageMismatches;
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k)
            worstComponent = std::max(worstComponent, std::abs(int(picture[i + k]) - int(expected[i + k])));
    }
    EXPECT_EQ(coverageMismatches, 0);
    EXPECT_LE(worstComponent, 2);
}

} // namespace
