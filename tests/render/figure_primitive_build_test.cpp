#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderInstance.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxPartRayPrimitive.h"
#include "render/primitives/QxRayPrimitiveProxy.h"
#include "render/primitives/QxSphereRayPrimitive.h"
#include "render/primitives/QxTubeRayPrimitive.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

std::size_t buildCount(QxModelFigure& figure, const QxFigureBuildContext& context = {}) {
    QxFigureBuildResult result;
    buildFigurePrimitives(result, figure, nullptr, context);
    return result.getPrimitives().size();
}

TEST(BuildFigurePrimitives, RoundFiguresNeedARadiusOfFiveHundredThousandths) {
    const struct {
        float radius;
        std::size_t count;
    } cases[] = {{0.0f, 0}, {5e-5f, 0}, {5.0001e-5f, 1}, {1.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        QxPointFigure point({0, 0, 0});
        point.setRadius(c.radius);
        EXPECT_EQ(buildCount(point), c.count);
        QxLineSegmentFigure segment(Qx3DSegment({0, 0, 0}, {1, 0, 0}));
        segment.setRadius(c.radius);
        EXPECT_EQ(buildCount(segment), c.count);
    }
}

namespace {

// The primitives of a polyline through points, of the radius.
void buildPolylineThrough(const std::vector<Qx3DPoint>& points, float radius,
                          QxPolylineFigure& polyline, QxFigureBuildResult& result) {
    auto* list = new QxPointListShape();
    ASSERT_TRUE(list->setPoints(points));
    polyline.setShape(list);
    polyline.setRadius(radius);
    buildFigurePrimitives(result, polyline, nullptr, {});
}

} // namespace

TEST(BuildFigurePrimitives, PolylineSkipsAZeroLengthSegmentOnly) {
    QxPolylineFigure polyline;
    QxFigureBuildResult result;
    buildPolylineThrough({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.1f, polyline, result);
    ASSERT_EQ(result.getPrimitives().size(), 2u);
    const auto* first = dynamic_cast<const QxTubeRayPrimitive*>(result.getPrimitives()[0]);
    const auto* last = dynamic_cast<const QxTubeRayPrimitive*>(result.getPrimitives()[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(first->isStartFree());
    EXPECT_FALSE(first->isEndFree());
    EXPECT_TRUE(last->isEndFree());
    // The joints come from the polyline's own vertices: beside the empty
    // segment each neighbour is cut square to itself.
    EXPECT_EQ(first->getEndDirection(), Qx3DPoint(1, 0, 0));
    EXPECT_EQ(last->getStartDirection(), Qx3DPoint(0, -1, 0));
    EXPECT_NE(polyline.getWorldBoxCache(), nullptr);
}

// A corner that turns back by 179.9 degrees is cut almost along both its
// segments; their tubes still state capsules reaching past the corner as far
// as their boxes do, so the render's box hierarchy tests them in its lanes
// rather than asking them for every ray that meets their long boxes.
TEST(BuildFigurePrimitives, PolylineCornerTurningBackKeepsItsTubesCapsules) {
    const double turn = 179.9 * 0.0174532925199433;
    QxPolylineFigure polyline;
    QxFigureBuildResult result;
    buildPolylineThrough({{0, 0, 0}, {1, 0, 0}, {1 + std::cos(turn), std::sin(turn), 0}}, 0.01f,
                         polyline, result);
    ASSERT_EQ(result.getPrimitives().size(), 2u);
    for (const QxRayPrimitive* primitive : result.getPrimitives()) {
        const QxRayShape shape = primitive->getRayShape();
        ASSERT_EQ(shape.kind, QxRayShape::Kind::segment);
        // The test reads the figure first: the walks load it early.
        const QxModelFigure* figure = &polyline;
        EXPECT_EQ(shape.firstRead, static_cast<const void*>(figure));
        double high[3], low[3];
        primitive->getBoundingBox(high[0], high[1], high[2], low[0], low[1], low[2]);
        // The cut's blade reaches about r / cos(89.95 degrees) = 11.5 past
        // the corner.
        EXPECT_GT(high[0] - low[0], 11.0);
        // (The capsule and the box round the reach apart, by about 1e-8 of it.)
        for (const Qx3DPoint& end : {shape.points[0], shape.points[1]}) {
            const double at[3] = {end.x, end.y, end.z};
            for (int k = 0; k < 3; ++k) {
                EXPECT_LE(at[k], high[k] - shape.radius + 1e-6);
                EXPECT_GE(at[k], low[k] + shape.radius - 1e-6);
            }
        }
    }
}

TEST(BuildFigurePrimitives, ArcsAreCutByTheDivisionAngle) {
    const struct {
        double sweep;
        std::size_t tubes;
        bool closed;
    } cases[] = {{90 * 0.0174532925199433, 10, false},
                 {1.5707963267948966, 9, false},
                 {6.283185307179586, 0, true}}; // 0: a full circle, 36 pieces or so
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        QxArcFigure arc(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, c.sweep), nullptr);
        arc.renderRadius = 0.1f;
        QxFigureBuildContext context;
        context.settings.arcDivAngle = 10;
        QxFigureBuildResult result;
        buildFigurePrimitives(result, arc, nullptr, context);
        if (c.tubes != 0) {
            ASSERT_EQ(result.getPrimitives().size(), c.tubes);
        } else {
            ASSERT_GE(result.getPrimitives().size(), 36u);
        }
        const auto* first = static_cast<const QxTubeRayPrimitive*>(result.getPrimitives().front());
        const auto* last = static_cast<const QxTubeRayPrimitive*>(result.getPrimitives().back());
        EXPECT_EQ(first->isStartFree(), !c.closed);
        EXPECT_EQ(last->isEndFree(), !c.closed);
        // Neighbouring pieces share their cut plane.
        const auto* second = static_cast<const QxTubeRayPrimitive*>(result.getPrimitives()[1]);
        const Qx3DPoint sum = first->getEndDirection() + second->getStartDirection();
        EXPECT_LT(sum.length(), 1e-12);
    }
}

TEST(BuildFigurePrimitives, MeshesRenderAsTheirTriangles) {
    RenderTestMaterial look;
    QxTriangleMeshFigure mesh;
    mesh.setMaterial(&look.material);
    mesh.setShape(makeStrip(4));
    const struct {
        bool smooth, marked;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    QxRenderSceneContext scene;
    scene.setSpotSizeReference({0, 0, 10}, true, std::numeric_limits<double>::infinity(),
                               {0, 0, 0});
    QxFigureBuildContext context;
    context.scene = &scene;
    for (const auto& c : cases) {
        mesh.smoothShading = c.smooth;
        mesh.autoDivisionForRendering = c.marked;
        EXPECT_EQ(buildCount(mesh, context), 4u);
    }
}

TEST(DivisionLevelForFootprint, ClampsBeforeConverting) {
    EXPECT_EQ(divisionLevelForFootprint(64.0, 0.5, 1, 5), 2);       // log2(8 / 2)
    EXPECT_EQ(divisionLevelForFootprint(64.0, 0.3, 1, 5), 2);       // 2.74 truncated
    EXPECT_EQ(divisionLevelForFootprint(0.0, 0.5, 1, 5), 1);        // log2(0)
    EXPECT_EQ(divisionLevelForFootprint(0.0, 0.0, -2, 5), -2);      // 0 / 0
    EXPECT_EQ(divisionLevelForFootprint(64.0, 0.0, 1, 5), 5);       // infinity
    EXPECT_EQ(divisionLevelForFootprint(64.0, std::numeric_limits<double>::infinity(), 0, 5), 0);
    EXPECT_EQ(divisionLevelForFootprint(1e300, 1e-300, 1, 7), 7);
}

// A part definition holding one sphere of radius 1 at its origin.
struct BuildPartScene {
    BuildPartScene() {
        auto* sphere = new QxPointFigure({0, 0, 0}, &look.material);
        sphere->setRadius(1.0f);
        member = sphere;
        part.setFigures({sphere}, true);
    }
    std::unique_ptr<QxPartFigure> place(const Qx3DPoint& origin, const Qx3DPoint& expansion) {
        auto* reference = new QxPartReference(&part);
        reference->setPlacement(origin.x, origin.y, origin.z, 0, 0, 0, expansion.x, expansion.y,
                                expansion.z);
        return std::make_unique<QxPartFigure>(reference);
    }
    RenderTestMaterial look;
    QxPart part;
    QxModelFigure* member = nullptr;
};

TEST(BuildFigurePrimitives, PartFiguresShareOneInstancePerDefinition) {
    BuildPartScene scene;
    auto a = scene.place({0, 0, 0}, {1, 1, 1});
    auto b = scene.place({5, 0, 0}, {1, 1, 1});
    QxFigureBuildResult result;
    buildDocumentPrimitives(result, {a.get(), b.get()}, {});
    ASSERT_EQ(result.getPrimitives().size(), 2u);
    EXPECT_EQ(result.getInstanceCount(), 1u);
    const QxRenderInstance* instance = result.findInstance(&scene.part);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getProxyCount(), 1u);

    const RenderViewHit identity = castViewRay(*result.getPrimitives()[0], {0, 0, 5}, {0, 0, -1});
    ASSERT_TRUE(identity.hit);
    EXPECT_NEAR(identity.t, 4.0, 1e-9);
    EXPECT_NEAR(identity.geometricNormal.z, 1.0, 1e-9);
    EXPECT_EQ(result.getPrimitives()[0]->getMaterial(), noSingleMaterial());

    QxSurfaceSample sample;
    QxRayHit hit(sample);
    ASSERT_TRUE(result.getPrimitives()[1]->intersect({{5, 0, 5}, {0, 0, -1}}, hit));
    const auto* hitContext = dynamic_cast<const QxPartHitContext*>(hit.context.get());
    ASSERT_NE(hitContext, nullptr);
    EXPECT_EQ(&hitContext->proxy->getFigure(), scene.member);
    EXPECT_EQ(hit.material, &scene.look.material);
}

// A part definition's instance scene is sized against the memory budget by
// its proxies before it is built, an inner definition's before the one that
// holds it: one the budget cannot hold is not built, the result says it is
// short of memory, and nothing after it is built (the point figure that
// follows the placed part).
TEST(BuildFigurePrimitives, APartInstanceTheBudgetCannotHoldIsNotBuilt) {
    BuildPartScene scene;
    // Two placements of the sphere's definition: two proxies.
    QxPart outer;
    outer.setFigures({new QxPartFigure(new QxPartReference(&scene.part)),
                      new QxPartFigure(new QxPartReference(&scene.part))},
                     true);
    const auto placedInner = scene.place({0, 0, 0}, {1, 1, 1});
    QxPartFigure placedOuter(new QxPartReference(&outer));
    QxPointFigure after({4, 0, 0}, &scene.look.material);
    after.setRadius(0.5f);
    const std::uint64_t one = QxRenderScene::buildPeakBytes({0, 0, 1}, false);
    const std::uint64_t two = QxRenderScene::buildPeakBytes({0, 0, 2}, false);
    ASSERT_LT(one, two);
    const struct {
        const char* name;
        QxPartFigure* placed;
        std::uint64_t available;
        bool innerBuilt;
        bool outerBuilt;
    } cases[] = {
        {"placed", placedInner.get(), one - 1, false, false},
        {"inner refused", &placedOuter, one - 1, false, false},
        {"outer refused after its inner", &placedOuter, two - 1, true, false},
        {"room", &placedOuter, two, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QxFigureBuildResult result;
        {
            const QxMemoryBudget::ScopedAvailable budget(c.available);
            buildDocumentPrimitives(result, {c.placed, &after}, {});
        }
        const bool built = c.placed == placedInner.get() ? c.innerBuilt : c.outerBuilt;
        EXPECT_EQ(result.isShortOfMemory(), !built);
        EXPECT_EQ(result.findInstance(&scene.part) != nullptr, c.innerBuilt);
        EXPECT_EQ(result.findInstance(&outer) != nullptr, c.outerBuilt);
        EXPECT_EQ(result.getPrimitives().size(), built ? 2u : 0u);
        EXPECT_EQ(result.getSceneCounts().total(), result.getPrimitives().size());
    }
}

TEST(BuildFigurePrimitives, ExpandedPartCarriesRaysAndNormals) {
    BuildPartScene scene;
    auto placed = scene.place({0, 0, 0}, {2, 1, 1});
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *placed, nullptr, {});
    ASSERT_EQ(result.getPrimitives().size(), 1u);
    const QxRayPrimitive& primitive = *result.getPrimitives()[0];
    const RenderViewHit hit = castViewRay(primitive, {10, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.t, 8.0, 1e-9);
    EXPECT_NEAR(hit.geometricNormal.x, 1.0, 1e-9);
    // A direction whose components sum to 0.
    auto plain = scene.place({0, 0, 0}, {1, 1, 1});
    QxFigureBuildResult other;
    buildFigurePrimitives(other, *plain, nullptr, {});
    const RenderViewHit diagonal =
        castViewRay(*other.getPrimitives()[0], {-5, 5, 0}, {1, -1, 0});
    ASSERT_TRUE(diagonal.hit);
    EXPECT_NEAR(diagonal.t, 5.0 - 1.0 / std::sqrt(2.0), 1e-9);
    // No inverse, no primitive.
    auto flat = scene.place({0, 0, 0}, {0, 1, 1});
    EXPECT_EQ(buildCount(*flat), 0u);
}

TEST(BuildFigurePrimitives, ShadowWalkThroughATransparentPart) {
    BuildPartScene scene;
    scene.look.material.setOpacity(0.5f);
    scene.look.refresh();
    auto placed = scene.place({0, 0, 0}, {1, 1, 1});
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *placed, nullptr, {});
    const QxRayPrimitive& part = *result.getPrimitives()[0];
    const Qx3DPoint origin(-5, 0, 0);
    const Qx3DPoint segment(10, 0, 0);
    const float light[3] = {1, 1, 1};
    const double strength = 1.0;
    const QxLightRayQuery query{origin, segment, {1, 0, 0}, light, 0, 0, &strength};
    double transmission[3] = {1, 1, 1};
    double t = 0.0;
    const double expected[2] = {0.4, 0.6};
    for (int i = 0; i < 3; ++i) {
        QxLightCrossing crossing;
        std::copy(transmission, transmission + 3, crossing.transmission);
        crossing.t = t;
        crossing.refractiveIndex = 0.0;
        const bool hit = part.intersectLightRay(query, crossing);
        std::copy(crossing.transmission, crossing.transmission + 3, transmission);
        t = crossing.t;
        if (i < 2) {
            ASSERT_TRUE(hit) << i;
            EXPECT_NEAR(t, expected[i], 1e-9);
            t += 5e-5;
        } else {
            EXPECT_FALSE(hit);
        }
    }
    // Each crossing passed half of the grey filter: 0.5 x 0.502 twice.
    const double once = 0.5 * (0x80 * 0.003921568859368563);
    EXPECT_NEAR(transmission[0], once * once, 1e-6);
}

// A primitive that counts its destructions.
int& buildDestroyedCount() {
    static int count = 0;
    return count;
}
struct BuildCountingPrimitive : QxSphereRayPrimitive {
    using QxSphereRayPrimitive::QxSphereRayPrimitive;
    ~BuildCountingPrimitive() override { ++buildDestroyedCount(); }
};

TEST(QxRenderInstance, DestroysEveryProxiedPrimitiveOnce) {
    QxPointFigure point({0, 0, 0});
    point.setRadius(1.0f);
    buildDestroyedCount() = 0;
    {
        std::pmr::monotonic_buffer_resource arena;
        std::vector<QxRayPrimitivePtr> proxies;
        for (int i = 0; i < 3; ++i) {
            proxies.push_back(makeRayPrimitive<QxRayPrimitiveProxy>(
                &arena, makeRayPrimitive<BuildCountingPrimitive>(&arena, point, 1.0f), point));
        }
        QxRenderInstance instance(std::move(proxies));
        EXPECT_EQ(instance.getProxyCount(), 3u);
        // Rays in the definition's coordinates.
        double t = 0.0;
        Qx3DPoint hitPoint;
        Qx3DPoint shading;
        Qx3DPoint geometric;
        QxSurfaceSample sample;
        QxMaterial* material = nullptr;
        std::unique_ptr<QxHitContext> context;
        (void)t;
        EXPECT_NE(instance.getScene().findNearestHit({0, 0, 5}, {0, 0, -1}, 0, hitPoint, shading,
                                                     geometric, sample, material, context),
                  nullptr);
        EXPECT_NEAR(hitPoint.z, 1.0, 1e-9);
    }
    EXPECT_EQ(buildDestroyedCount(), 3);
}

TEST(QxRayPrimitiveProxy, ForwardsToItsTargetAndKeepsTheFigure) {
    RenderTestMaterial look;
    QxPointFigure point({1, 2, 3}, &look.material);
    point.setRadius(0.5f);
    const QxRayPrimitiveProxy proxy(makeRayPrimitive<QxSphereRayPrimitive>(nullptr, point, 0.25f),
                                    point);
    EXPECT_EQ(&proxy.getFigure(), &point);
    EXPECT_TRUE(proxy.hasMultipleHits());
    EXPECT_EQ(proxy.getMaterial(), &look.material);
    const RenderViewHit hit = castViewRay(proxy, {1, 2, 10}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_DOUBLE_EQ(hit.t, 6.5);
    double box[6];
    const double shift[16] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    proxy.getTransformedBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5],
                                    Qx3DTMatrix(shift));
    EXPECT_DOUBLE_EQ(box[0], 11.5);
    EXPECT_DOUBLE_EQ(box[3], 10.5);
}

TEST(BuildFigurePrimitives, InvisibleMembersLightsAndMetaballsGiveNothing) {
    RenderTestMaterial look;
    QxPart part;
    auto* hidden = new QxPointFigure({0, 0, 0}, &look.material);
    hidden->setRadius(1.0f);
    hidden->setVisible(false);
    auto* light = new QxLightFigure();
    // A ball metaball: a part's metaballs join no field, so they render as
    // nothing; the document's own metaballs render through the field's cells.
    auto* ball = new QxMetaBallFigure();
    ball->setShape(
        new QxMetaBallElement({Qx3DPoint(0, 0, 0), 1.0, 1.5, 0.8}, {200, 100, 50}, ball));
    ball->setMaterial(&look.material);
    ASSERT_NE(ball->getShape(), nullptr);
    part.setFigures({hidden, light, ball}, true);
    auto* reference = new QxPartReference(&part);
    QxPartFigure figure(reference);
    QxFigureBuildResult result;
    buildFigurePrimitives(result, figure, nullptr, {});
    const QxRenderInstance* instance = result.findInstance(&part);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getProxyCount(), 0u);

    QxMetaBallFigure documentBall;
    documentBall.setShape(
        new QxMetaBallElement({Qx3DPoint(0, 0, 0), 1.0, 1.5, 0.8}, {200, 100, 50}, &documentBall));
    EXPECT_EQ(buildCount(documentBall), 0u);
}

// What the figures say beforehand they will make is what the build makes,
// counted as the scene files them (the build counts the same); a part
// definition's members are counted once however often it is placed, with
// their instance's scene.
TEST(ExpectDocumentPrimitives, FiguresThatTellTheirPrimitivesAreCountedAsMade) {
    RenderTestMaterial look;
    QxTriangleMeshFigure mesh;
    mesh.setMaterial(&look.material);
    mesh.setShape(makeStrip(4));
    QxPointFigure point({0, 0, 0}, &look.material);
    point.setRadius(0.5f);
    QxLineSegmentFigure segment(Qx3DSegment({0, 0, 0}, {1, 0, 0}));
    segment.setRadius(0.1f);
    QxTriangleFigure triangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), &look.material);
    QxPolylineFigure polyline;
    auto* list = new QxPointListShape();
    ASSERT_TRUE(list->setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}));
    polyline.setShape(list);
    polyline.setRadius(0.1f);
    QxArcFigure arc(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 90 * 0.0174532925199433), nullptr);
    arc.renderRadius = 0.1f;
    BuildPartScene parts;
    const auto placedOnce = parts.place({0, 0, 0}, {1, 1, 1});
    const auto placedAgain = parts.place({5, 0, 0}, {1, 1, 1});
    QxFigureBuildContext context;
    context.settings.arcDivAngle = 10;

    const struct {
        const char* name;
        std::vector<QxModelFigure*> figures;
        QxSceneBuildCounts counts;
    } cases[] = {
        {"mesh", {&mesh}, {4, 0, 0}},
        {"triangle", {&triangle}, {0, 1, 0}},
        {"point and segment", {&point, &segment}, {0, 0, 2}},
        {"polyline", {&polyline}, {0, 0, 3}},
        {"arc", {&arc}, {0, 0, 10}},
        {"part placed twice", {placedOnce.get(), placedAgain.get()}, {0, 0, 2}},
        {"all", {&mesh, &triangle, &point, &polyline, placedOnce.get()}, {4, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QxExpectedPrimitives expected = expectDocumentPrimitives(c.figures, context);
        QxFigureBuildResult result;
        buildDocumentPrimitives(result, c.figures, context);
        const QxSceneBuildCounts& made = result.getSceneCounts();
        EXPECT_EQ(made.total(), result.getPrimitives().size());
        EXPECT_EQ(made.triangles, c.counts.triangles);
        EXPECT_EQ(made.figureTriangles, c.counts.figureTriangles);
        EXPECT_EQ(made.others, c.counts.others);
        EXPECT_EQ(expected.counts.triangles, c.counts.triangles);
        EXPECT_EQ(expected.counts.figureTriangles, c.counts.figureTriangles);
        EXPECT_EQ(expected.counts.others, c.counts.others);
        EXPECT_GE(expected.buildBytes, 64 * result.getPrimitives().size());
    }
    // The definition's one member behind its proxy, and its instance's scene,
    // once.
    const std::uint64_t instance = QxRenderScene::buildPeakBytes({0, 0, 1}, false);
    const std::uint64_t once = expectDocumentPrimitives({placedOnce.get()}, context).buildBytes;
    const std::uint64_t twice =
        expectDocumentPrimitives({placedOnce.get(), placedAgain.get()}, context).buildBytes;
    EXPECT_GT(once, instance);
    EXPECT_LT(twice, once + instance);
}

} // namespace

// The render build over part definitions that hold themselves, directly or
// through another part: the build ends, each definition gets one instance,
// and the way back into a definition being built adds nothing.

namespace {

// `first` holds a unit sphere, a reference to itself (moved by 5 along x)
// and one to `second`; `second` holds a unit sphere at y = 3 and a reference
// back to `first`.
struct PartCycleBuildScene {
    PartCycleBuildScene() {
        auto* firstSphere = new QxPointFigure({0, 0, 0}, &look.material);
        firstSphere->setRadius(1.0f);
        auto* secondSphere = new QxPointFigure({0, 3, 0}, &look.material);
        secondSphere->setRadius(1.0f);
        first.setFigures({firstSphere}, true);
        second.setFigures({secondSphere}, true);
        auto* self = new QxPartReference(&first);
        self->setPlacement(5, 0, 0, 0, 0, 0, 1, 1, 1);
        first.figures.push_back(new QxPartFigure(self));
        first.figures.push_back(new QxPartFigure(new QxPartReference(&second)));
        second.figures.push_back(new QxPartFigure(new QxPartReference(&first)));
    }
    RenderTestMaterial look;
    QxPart first;
    QxPart second;
};

} // namespace

TEST(PartCycleBuild, TheBuildEndsWithOneInstancePerDefinition) {
    PartCycleBuildScene scene;
    QxPartFigure placed(new QxPartReference(&scene.first));
    QxFigureBuildResult result;
    buildDocumentPrimitives(result, {&placed}, {});
    ASSERT_EQ(result.getPrimitives().size(), 1u);
    EXPECT_EQ(result.getInstanceCount(), 2u);
    const QxRenderInstance* first = result.findInstance(&scene.first);
    const QxRenderInstance* second = result.findInstance(&scene.second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first: its sphere and the second part; the self-reference adds
    // nothing. The second: its sphere; the way back adds nothing.
    EXPECT_EQ(first->getProxyCount(), 2u);
    EXPECT_EQ(second->getProxyCount(), 1u);

    const struct {
        const char* name;
        Qx3DPoint origin;
        bool hit;
    } rays[] = {
        {"first sphere", {0, 0, 5}, true},
        {"second sphere through the reference", {0, 3, 5}, true},
        {"where the self-reference would place the first sphere", {5, 0, 5}, false},
    };
    for (const auto& r : rays) {
        SCOPED_TRACE(r.name);
        const RenderViewHit hit = castViewRay(*result.getPrimitives()[0], r.origin, {0, 0, -1});
        EXPECT_EQ(hit.hit, r.hit);
        if (r.hit) {
            EXPECT_NEAR(hit.t, 4.0, 1e-9);
        }
    }
}
