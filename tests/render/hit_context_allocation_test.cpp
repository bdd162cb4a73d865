// The hit contexts of metaballs and placed parts, made for every candidate
// the nearest-hit search accepts: once the thread's free lists are warm they
// allocate nothing, and they still name the right figures.

#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/metafield/QxMetaSurface.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxMetaCellRayPrimitive.h"
#include "render/primitives/QxPartRayPrimitive.h"
#include "render/primitives/QxRayPrimitiveProxy.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Rays from two eyes over a grid across the scene's middle; each hit's
// context is handed to check and dropped before the next ray.
template <class Check> int traceGrid(const QxRenderScene& scene, Check&& check) {
    int hits = 0;
    const Qx3DPoint eyes[2] = {{0.1, -6, 0.3}, {-4, -4, 2}};
    for (const Qx3DPoint& eye : eyes) {
        for (int j = 0; j < 24; ++j) {
            for (int i = 0; i < 24; ++i) {
                const Qx3DPoint target(-2.4 + 0.2 * i, 0.0, -2.4 + 0.2 * j);
                const Qx3DPoint direction = (target - eye).normalized();
                // Both levels are searched for each ray, so a call runs 2 x 24 x 24 x 2 = 2304
                // searches and one ray can add two hits.
                for (const int level : {0, 1}) {
                    Qx3DPoint point, shading, geometric;
                    QxSurfaceSample sample;
                    QxMaterial* material = nullptr;
                    std::unique_ptr<QxHitContext> context;
                    const QxRayPrimitive* hit =
                        scene.findNearestHit(eye, direction, level, point, shading, geometric,
                                             sample, material, context);
                    if (hit != nullptr) {
                        ++hits;
                        // check borrows the context for the call only: it is destroyed at the end
                        // of this iteration, so a pointer kept longer would dangle.
                        check(*hit, context.get());
                    }
                }
            }
        }
    }
    return hits;
}

// The search keeps the best hit's context while a nearer candidate makes
// its own, then drops the older: two alive at once, made and dropped in turn.
TEST(HitContextAllocations, MetaballContextsOfASearchAllocateNothingOnceWarm) {
    QxPointFigure left(Qx3DPoint(-0.5, 0, 0));
    QxPointFigure right(Qx3DPoint(0.5, 0, 0));
    const std::vector<QxModelFigure*> one = {&left};
    const std::vector<double> oneWeight = {0.7};
    const std::vector<QxModelFigure*> two = {&left, &right};
    const std::vector<double> twoWeights = {0.4, 0.3};
    const auto search = [&](int candidates) {
        std::unique_ptr<QxHitContext> best;
        for (int c = 0; c < candidates; ++c) {
            // Even candidates name two figures and odd ones a single figure, so reused memory has
            // to serve lists of changing length.
            std::unique_ptr<QxHitContext> candidate =
                c % 2 == 0 ? std::make_unique<QxMetaCellHitContext>(two, twoWeights)
                           : std::make_unique<QxMetaCellHitContext>(one, oneWeight);
            best = std::move(candidate);
        }
        const auto* cell = dynamic_cast<const QxMetaCellHitContext*>(best.get());
        EXPECT_NE(cell, nullptr);
        // The last candidate has index candidates - 1, so an odd count ends on the two-figure
        // kind: 3 candidates run 0, 1, 2 and leave 2 as best. After an even count only the type is
        // checked.
        if (cell != nullptr && candidates % 2 == 1) {
            EXPECT_EQ(cell->figures, two);
            EXPECT_EQ(cell->weights, twoWeights);
        }
    };
    // Searches of 1 to 5 candidates take turns. The comparisons inside search are measured too, so
    // they must not allocate when they pass.
    const auto rays = [&] {
        for (int ray = 0; ray < 100; ++ray) {
            search(1 + ray % 5);
        }
    };
    // This unmeasured pass has to come first: it fills the free lists that the identical measured
    // pass draws from.
    rays();
    const std::uint64_t allocations = fault_injection::allocationsOf(rays);
    EXPECT_EQ(allocations, 0u);
}

// Tracing at metaballs: each hit's context names the contributing figures.
TEST(HitContextAllocations, MetaballHitsNameTheirFigures) {
    RenderTestMaterial red{0x000000FFu};
    RenderTestMaterial blue{0x00FF0000u};
    QxPointFigure left(Qx3DPoint(-0.5, 0, 0));
    QxPointFigure right(Qx3DPoint(0.5, 0, 0));
    left.setMaterial(&red.material);
    right.setMaterial(&blue.material);
    MetaTestBall balls[2] = {{-0.5, 0, 0, 1.6}, {0.5, 0, 0, 1.6}};
    // The contexts are checked against these two addresses, so each ball must name its figure
    // before the cells are made.
    balls[0].owner = &left;
    balls[1].owner = &right;
    QxMetaSurface field(3, 3, 3, -3, -3, -3);
    ASSERT_TRUE(field.setVoxelSize(0.2, 0.2, 0.2));
    // The index is given the balls' addresses, so the array has to outlive the field; being
    // declared earlier, it is destroyed later.
    for (MetaTestBall& ball : balls) {
        double b[6];
        ball.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        ASSERT_TRUE(
            field.getElementIndex().insert(QxFloatBox{float(b[0]), float(b[1]), float(b[2]),
                                                      float(b[3]), float(b[4]), float(b[5])},
                                           &ball));
    }
    field.polygonize();
    std::vector<QxRayPrimitivePtr> cells;
    appendMetaCellPrimitives(field, nullptr, cells);
    // The scene works on borrowed pointers, while cells keeps the ownership and so has to outlive
    // the scene.
    std::vector<QxRayPrimitive*> primitives;
    for (const QxRayPrimitivePtr& cell : cells) {
        primitives.push_back(cell.get());
    }
    QxRenderScene scene;
    // The primitives reach the scene through computeBounds, since build is given only the camera
    // and a flag; hence the order.
    scene.computeBounds(primitives);
    scene.build(renderSceneTestPlainCamera(), false);

    int blended = 0;
    const auto check = [&](const QxRayPrimitive&, const QxHitContext* context) {
        const auto* cell = dynamic_cast<const QxMetaCellHitContext*>(context);
        // A failed ASSERT leaves only this lambda, so tracing goes on with the next ray. It also
        // forces the lambda to return void.
        ASSERT_NE(cell, nullptr);
        ASSERT_FALSE(cell->figures.empty());
        ASSERT_EQ(cell->figures.size(), cell->weights.size());
        for (const QxModelFigure* figure : cell->figures) {
            EXPECT_TRUE(figure == &left || figure == &right);
        }
        blended += cell->figures.size() == 2 ? 1 : 0;
    };
    const int hits = traceGrid(scene, check);
    EXPECT_GT(hits, 300);
    EXPECT_GT(blended, 50);
    // Twice: the second pass takes the lists the first one left.
    EXPECT_EQ(traceGrid(scene, check), hits);
}

TEST(HitContextAllocations, PlacedPartHitsAllocateNothingOnceWarm) {
    RenderTestMaterial grey{0x00a0a0a0u};
    QxPart part;
    auto* ball = new QxPointFigure({0, 0, 0}, &grey.material);
    ball->setRadius(0.6f);
    part.setFigures({ball}, true);
    std::vector<std::unique_ptr<QxModelFigure>> figures;
    // Three placements share one part, at (-1, -0.3, -0.2), the origin and (1, 0.3, 0.2), so a hit
    // on any of them must lead back to the same ball.
    for (const double x : {-1.0, 0.0, 1.0}) {
        auto* reference = new QxPartReference(&part);
        reference->setPlacement(x, 0.3 * x, 0.2 * x, 0, 0, 0, 1, 1, 1);
        figures.emplace_back(new QxPartFigure(reference));
    }
    QxRenderSceneContext sceneContext;
    sceneContext.setSpotSizeReference({0, -6, 0}, true, 0.01, {0, 0, 0});
    QxFigureBuildContext context;
    context.scene = &sceneContext;
    QxFigureBuildResult build;
    for (const std::unique_ptr<QxModelFigure>& figure : figures) {
        buildFigurePrimitives(build, *figure, nullptr, context);
    }
    std::vector<QxRayPrimitive*> primitives = build.getPrimitives();
    ASSERT_FALSE(primitives.empty());
    {
        // The scene lives in a block of its own so that it is gone before the restorations are
        // undone.
        QxRenderScene scene;
        scene.computeBounds(primitives);
        scene.build(renderSceneTestPlainCamera(), false);

        const auto check = [&](const QxRayPrimitive& hit, const QxHitContext* hitContext) {
            ASSERT_NE(dynamic_cast<const QxPartRayPrimitive*>(&hit), nullptr);
            // The primitive that was hit stands for the placed part; which member was met is known
            // only from the context's proxy.
            const auto* member = dynamic_cast<const QxPartHitContext*>(hitContext);
            ASSERT_NE(member, nullptr);
            ASSERT_NE(member->proxy, nullptr);
            EXPECT_EQ(&member->proxy->getFigure(), ball);
        };
        // This pass also warms the free lists for the measured one below.
        const int hits = traceGrid(scene, check);
        ASSERT_GT(hits, 300);
        int again = 0;
        const std::uint64_t allocations =
            fault_injection::allocationsOf([&] { again = traceGrid(scene, check); });
        // Equal counts show that the measured pass did the same work; zero allocations over no
        // hits would prove nothing.
        EXPECT_EQ(again, hits);
        EXPECT_EQ(allocations, 0u) << "over " << hits << " hits";
    }
    build.undoRestorations(nullptr);
}

} // namespace
