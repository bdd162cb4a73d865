// A scene of every kind of ray primitive the figure build makes (spheres,
// cylinders, tubes, arcs, a NURBS patch, text polygons, a height field, a
// part's instances, a mesh, a plain triangle figure) and a metaball field's
// cells, some of them half transparent: the nearest hits of secondary rays at
// both ray levels and the transmissions of transparent shadow segments,
// digested bit for bit. The digest was taken from the scene's earlier
// acceleration structure; any change in which primitive a ray finds, at what
// distance, or in what a shadow segment lets through, changes it.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxGlyphTexture.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxMetaCellRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/nurbs/tessellation_shapes.h"
#include "tests/render/every_kind_scene_shapes.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A running FNV-1a hash of 64 bits: each byte is xored in and the value is then multiplied,
// wrapping modulo 2^64 as unsigned arithmetic does. The result depends on the order of the add
// calls as well as on their values, so moving two of them changes the digest as much as a
// different hit would.
struct EveryKindDigest {
    std::uint64_t value = 14695981039346656037ull;
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ p[i]) * 1099511628211ull;
        }
    }
    // Hashes the eight bytes of the number and not its value, so a change in the last bit shows,
    // and 0.0 and -0.0 count as different. An argument must be a double or a std::int64_t: a plain
    // int converts equally well to both and the call would not compile, hence the
    // std::int64_t{...} at the calls.
    void add(double v) { add(&v, sizeof v); }
    void add(std::int64_t v) { add(&v, sizeof v); }
};

// The figures (owned), their primitives and, per primitive, the figure that
// made it (the metaball cells count as one more figure).
struct EveryKindScene {
    // Builds in a fixed order: materials, figures, their primitives, the metaball cells, then the
    // joined list. A figure's place in figures is its number in owner and in the test's counts, so
    // inserting a figure shifts the numbers after it.
    EveryKindScene() : field(3.2, 1.9, 1.9, 1.8, 0.5, 0.5) {
        // One half is the least opacity at which the last ray level still stops at a surface.
        // Anything lower would let the level 1 rays pass through the clear figures.
        glass.material.setOpacity(0.5f);
        glass.refresh();
        QxMaterial* grey = &solid.material;
        QxMaterial* clear = &glass.material;

        // This sphere and the next share centre and radius and differ in material alone, so any
        // ray meets both at the same distance. They must stay numbers 0 and 1, in this order, for
        // the tie check at the end of the test.
        auto* point = new QxPointFigure({-2.2, 0, 1.0}, clear);
        point->setRadius(0.4f);
        figures.emplace_back(point);
        auto* twin = new QxPointFigure({-2.2, 0, 1.0}, grey);
        twin->setRadius(0.4f);
        figures.emplace_back(twin);
        auto* segment =
            new QxLineSegmentFigure(Qx3DSegment({-2.8, 0, -1.0}, {-1.4, 0, -1.4}), grey);
        segment->setRadius(0.15f);
        figures.emplace_back(segment);
        auto* points = new QxPointListShape();
        points->setPoints({{-1.0, 0, 1.4}, {-0.2, 0, 1.4}, {-0.2, 0, 0.6}});
        auto* polyline = new QxPolylineFigure();
        polyline->setShape(points);
        polyline->setRadius(0.1f);
        polyline->setMaterial(clear);
        figures.emplace_back(polyline);
        auto* arc = new QxArcFigure(QxArc({1.0, 0, 1.0}, {0, -1, 0}, {0.6, 0, 0}, 3.0), grey);
        arc->renderRadius = 0.1f;
        figures.emplace_back(arc);
        auto* surface = new QxNurbsSurfaceFigure();
        surface->drawPrecision = 4;
        surface->setShape(new QxNurbsSurface(everyKindSurface()));
        surface->setMaterial(clear);
        figures.emplace_back(surface);
        auto* box = new QxTriangleMeshFigure();
        box->setShape(makeBoxMesh({-1.2, 1.0, -0.2}, {1.6, 1.4, 0.4}));
        box->setMaterial(grey);
        figures.emplace_back(box);
        figures.emplace_back(
            new QxTriangleFigure(Qx3DTriangle({-3, 2, -2}, {3, 2, -2}, {0, 2, 2.5}), clear));

        auto* text = new QxTextFigure();
        text->setShape(everyKindTextShape());
        text->setMaterial(grey);
        // The lettering's mask made by hand: the font's glyph edges depend
        // on FreeType's version, the digest must not.
        text->setTextObject(std::make_unique<QxGlyphTexture>(
            8u, 2u, std::vector<std::uint8_t>{255, 255, 0, 0, 0, 255, 255, 0,  //
                                              255, 0, 255, 0, 0, 255, 0, 255}));
        text->textureU = 1.0f;
        text->textureV = 1.0f;
        figures.emplace_back(text);

        auto* map = new QxHeightFieldFigure();
        map->setShape(everyKindHeightField());
        map->setMaterial(clear);
        figures.emplace_back(map);

        // The ball is not put into figures and so has no number of its own. Rays reach it through
        // the two part figures below, and its hits count for whichever of them made the primitive.
        auto* ball = new QxPointFigure({0, 0, 0}, clear);
        ball->setRadius(0.3f);
        part.setFigures({ball}, true);
        // Two references to the same part. With a radius of 0.3 the balls around x = 2.0 and x =
        // 2.7 end at 2.3 and start at 2.4, so they do not overlap and each can be hit.
        for (const double x : {2.0, 2.7}) {
            auto* reference = new QxPartReference(&part);
            reference->setPlacement(x, 0, -1.2, 0, 0, 0, 1, 1, 1);
            figures.emplace_back(new QxPartFigure(reference));
        }

        QxRenderSceneContext sceneContext;
        sceneContext.setSpotSizeReference({0, -6, 0}, true, 0.01, {0, 0, 0});
        QxFigureBuildContext context;
        context.scene = &sceneContext;
        context.settings.nurbsSurfaceDirectRendering = true;
        for (std::size_t f = 0; f < figures.size(); ++f) {
            // All figures append to the one build result, so the primitives from this size onwards
            // are those of figure f. If figure 0 makes one primitive, figure 1 starts at before =
            // 1.
            const std::size_t before = build.getPrimitives().size();
            buildFigurePrimitives(build, *figures[f], nullptr, context);
            // A figure that makes no primitives is reported here under its number, ahead of the
            // less telling failures it would cause later.
            EXPECT_GT(build.getPrimitives().size(), before) << "figure " << f;
            for (std::size_t k = before; k < build.getPrimitives().size(); ++k) {
                owner[build.getPrimitives()[k]] = static_cast<int>(f);
            }
        }

        ballOwner.setMaterial(grey);
        metaBall = std::make_unique<MetaTestBall>(2.5, 1.2, 1.2, 0.6);
        metaBall->owner = &ballOwner;
        // The voxel size and the ball's entry in the element index have to be in place before
        // polygonize, which works from them. The index takes a box of floats, so the six double
        // bounds are narrowed on the way in.
        EXPECT_TRUE(field.setVoxelSize(0.1, 0.1, 0.1));
        double b[6];
        metaBall->getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        EXPECT_TRUE(field.getElementIndex().insert(
            QxFloatBox{float(b[0]), float(b[1]), float(b[2]), float(b[3]), float(b[4]),
                       float(b[5])},
            metaBall.get()));
        field.polygonize();
        // The cells are kept in a vector of their own, outside the build result, and both sets are
        // joined below as plain pointers.
        appendMetaCellPrimitives(field, nullptr, cells);
        EXPECT_FALSE(cells.empty());

        primitives = build.getPrimitives();
        for (const QxRayPrimitivePtr& cell : cells) {
            primitives.push_back(cell.get());
            // The cells get the number after the last figure: twelve figures are numbered 0 to 11,
            // so the cells are number 12.
            owner[cell.get()] = static_cast<int>(figures.size());
        }
    }
    // The destructor body runs before the members are destroyed, so the figures still exist while
    // the build's restorations are undone.
    ~EveryKindScene() { build.undoRestorations(nullptr); }
    // A copy would hold pointers into the first object: primitives and owner refer to its
    // primitives, the metaball to its ballOwner and the part references to its part.
    EveryKindScene(const EveryKindScene&) = delete;
    EveryKindScene& operator=(const EveryKindScene&) = delete;

    int figureCount() const { return static_cast<int>(figures.size()) + 1; }

    // Members are destroyed in reverse order of declaration. The materials and the part therefore
    // come first, to outlive the figures that point to them, and the figures come before the
    // primitives made from them.
    RenderTestMaterial solid{0x00a0a0a0u};
    RenderTestMaterial glass{0x0060a0e0u};
    QxPart part;
    std::vector<std::unique_ptr<QxModelFigure>> figures;
    QxFigureBuildResult build;
    QxPointFigure ballOwner{Qx3DPoint(2.5, 1.2, 1.2)};
    std::unique_ptr<MetaTestBall> metaBall;
    QxMetaSurface field;
    std::vector<QxRayPrimitivePtr> cells;
    std::vector<QxRayPrimitive*> primitives;
    std::map<const QxRayPrimitive*, int> owner;
};

TEST(RenderSceneEveryKindRays, NearestHitsAndTransparentShadowsKeepTheirDigest) {
    EveryKindScene world;
    QxRenderScene scene;
    // The bounds are computed before the build, from the same list that the build then sorts into
    // its structures.
    scene.computeBounds(world.primitives);
    scene.transShadow = true;
    scene.build(renderSceneTestPlainCamera(), false);
    const auto& list = scene.getPrimitives();
    // The digest takes a primitive's position in the scene's list, since its address would differ
    // from run to run.
    std::map<const QxRayPrimitive*, std::int64_t> index;
    for (std::size_t i = 0; i < list.size(); ++i) {
        index[list[i]] = static_cast<std::int64_t>(i);
    }

    // The fixed seed gives the same rays on each run. One more draw, or one fewer, anywhere in the
    // loop shifts all later rays and with them the digest.
    std::mt19937 random(11u);
    std::uniform_real_distribution<double> across(-1.0, 1.0);
    const Qx3DPoint eyes[3] = {{0, -6, 0.2}, {0.5, 5, 0.4}, {-5, -1, 3}};
    const Qx3DPoint lights[2] = {{-4, -5, 6}, {4, 3, 5}};
    EveryKindDigest digest;
    std::vector<int> seen(static_cast<std::size_t>(world.figureCount()), 0);
    int shadowed = 0, partly = 0;
    for (int r = 0; r < 6000; ++r) {
        const Qx3DPoint& eye = eyes[r % 3];
        const Qx3DPoint target(3.2 * across(random), 2.0 * across(random),
                               2.2 * across(random) + 0.2);
        const Qx3DPoint direction = (target - eye).normalized();
        // The eye goes by r % 3 and the level by r % 2, so six rays in a row cover each pairing
        // once: ray 0 is eye 0 at level 0, ray 3 is eye 0 at level 1. Each pairing gets 1000 of
        // the 6000 rays.
        const int level = r % 2;
        const RenderSceneTestHit hit = renderSceneTestNearest(scene, eye, direction, level);
        if (hit.primitive == nullptr) {
            // A miss is digested too, as an index no primitive can have. A hit that turns into a
            // miss therefore changes the digest.
            digest.add(std::int64_t{-1});
            continue;
        }
        ++seen[static_cast<std::size_t>(world.owner.at(hit.primitive))];
        digest.add(index.at(hit.primitive));
        digest.add(hit.point.x);
        digest.add(hit.point.y);
        digest.add(hit.point.z);
        digest.add(hit.opacity);
        for (const Qx3DPoint& light : lights) {
            const Qx3DPoint d = light - hit.point;
            double transmission[3];
            const float color[3] = {1.0f, 1.0f, 1.0f};
            // The segment starts 0.0005 of the way to the light, to be clear of the surface just
            // hit, and the remaining 0.9995 ends at the light. With the light 8 units away it
            // starts 0.004 from the hit.
            const bool lit = scene.traceShadowRay(d * 0.9995, transmission,
                                                  hit.point + d * 0.0005, d.normalized(), color,
                                                  false);
            digest.add(std::int64_t{lit ? 1 : 0});
            for (const double t : transmission) {
                digest.add(t);
            }
            shadowed += lit ? 0 : 1;
            // The condition groups as (lit && transmission[0] < 0.999) ? 1 : 0. It counts segments
            // that reach the light weakened, judged by the first channel alone.
            partly += lit && transmission[0] < 0.999 ? 1 : 0;
        }
    }
    // The clear sphere and its grey twin tie at every hit: the twin, later
    // in the scene, is the one found.
    EXPECT_EQ(seen[0], 0);
    for (std::size_t f = 1; f < seen.size(); ++f) {
        EXPECT_GT(seen[f], 0) << "figure " << f << " is never hit";
    }
    // Both kinds of shadow occur, or the digest tests little of them.
    EXPECT_GT(shadowed, 100);
    EXPECT_GT(partly, 100);
    // A mismatch tells that something changed but not what. The counts above are checked
    // separately, so they show whether the scene is still being hit and shadowed as intended.
    EXPECT_EQ(digest.value, 15004885113964325592u);
}

} // namespace
