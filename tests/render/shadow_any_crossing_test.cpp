// A scene whose every shadow-casting primitive stops the light at each
// crossing ends a shadow segment at the first crossing any walk meets; any
// other scene counts the crossings in order of t. Checked: the decision
// (each way a primitive can let light through keeps the ordered walk), and
// the answers of both walks over the same mesh soup, rippled grid, spheres,
// triangle figures and line segments with a radius (random segments,
// segments ending on and starting from surfaces, through shared mesh
// corners, along axes, grazing a sphere), equal to the bit in the light let
// through, with transparent shadows off and on, and under the photon
// caustics' rule; and that a primitive casting no shadow never blocks.

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxCylinderRayPrimitive.h"
#include "render/primitives/QxSphereRayPrimitive.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "render/primitives/QxTubeRayPrimitive.h"
#include "tests/render/lighting_test_support.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/render/shadow_walk_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

void keepLightCrossing(QxLightCrossRecord*) {}

// The primitives of one scene and the materials they wear. far is a sphere
// beyond every test segment: opaque or see-through, it decides the walk
// without meeting any segment.
struct ShadowWorld {
    RenderTestMaterial opaque{0x00a0a0a0u};
    RenderTestMaterial farLook{0x00a0a0a0u};
    RenderTestMaterial noShadow{0x00404040u};
    QxTriangleMeshFigure soup;
    QxTriangleMeshFigure grid;
    std::vector<Qx3DPoint> soupCorners;
    std::vector<Qx3DPoint> gridCorners;
    std::vector<std::unique_ptr<QxPointFigure>> points;
    std::vector<std::unique_ptr<QxTriangleFigure>> triangles;
    std::vector<std::unique_ptr<QxLineSegmentFigure>> segments;
    std::vector<const QxSphereRayPrimitive*> spheres;
    QxPolylineFigure polyline;
    std::vector<Qx3DPoint> polylinePoints;
    QxFigureBuildResult polylineBuild;
    ShadowTestPrimitives primitives;
    QxRenderScene scene;

    void add(std::unique_ptr<QxRayPrimitive> p) { primitives.add(std::move(p)); }
    void addMesh(QxTriangleMeshFigure& figure, const std::vector<Qx3DPoint>& corners,
                 const std::vector<std::int32_t>& c0, const std::vector<std::int32_t>& c1,
                 const std::vector<std::int32_t>& c2) {
        auto* shape = new QxTriangleMeshShape();
        std::vector<bool> accepted;
        shape->build(accepted, corners, c0, c1, c2);
        figure.setShape(shape);
        figure.setMaterial(&opaque.material);
        for (int i = 0; i < figure.getTriangleCount(); ++i)
            add(std::make_unique<QxTriangleMeshRayPrimitive>(figure, i));
    }
    void addSphere(const Qx3DPoint& centre, double radius, QxMaterial& material) {
        points.push_back(std::make_unique<QxPointFigure>(centre, &material));
        // As the scene's build makes a point's sphere (its box is the
        // point's radius around it).
        points.back()->setRadius(static_cast<float>(radius));
        const float r = points.back()->getRadius();
        auto sphere = std::make_unique<QxSphereRayPrimitive>(*points.back(), r * r);
        spheres.push_back(sphere.get());
        add(std::move(sphere));
    }
    void addTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
        triangles.push_back(
            std::make_unique<QxTriangleFigure>(Qx3DTriangle(a, b, c), &opaque.material));
        add(std::make_unique<QxTriangleRayPrimitive>(*triangles.back()));
    }

    // The same scene every time: a soup of 1200 mesh triangles in [-1, 1]^3,
    // a rippled 20 x 20 grid mesh at z = -1.2, 40 spheres (some casting no
    // shadow), 200 triangle figures, 30 line segments with a radius, a
    // polyline whose every fifth joint turns nearly back (its tube pieces'
    // spikes filed apart for the unordered walks), and the far sphere.
    explicit ShadowWorld(bool farSeeThrough) {
        noShadow.material.setShadowing(false);
        noShadow.refresh();
        if (farSeeThrough) {
            farLook.material.setOpacity(0.5f);
            farLook.refresh();
        }
        std::mt19937 random(5u);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::vector<std::int32_t> c0, c1, c2;
        for (int i = 0; i < 1200; ++i) {
            const Qx3DPoint at(unit(random), unit(random), unit(random));
            const double size = i % 3 == 0 ? 0.02 : 0.15;
            const auto base = static_cast<std::int32_t>(soupCorners.size());
            soupCorners.push_back(at);
            for (int k = 0; k < 2; ++k)
                soupCorners.push_back(
                    at + Qx3DPoint(unit(random), unit(random), unit(random)) * size);
            c0.push_back(base);
            c1.push_back(base + 1);
            c2.push_back(base + 2);
        }
        addMesh(soup, soupCorners, c0, c1, c2);
        const int n = 21;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double x = -1.5 + 3.0 * i / (n - 1), y = -1.5 + 3.0 * j / (n - 1);
                gridCorners.emplace_back(x, y, -1.2 + 0.1 * std::sin(3.0 * x) * std::cos(2.0 * y));
            }
        c0.clear();
        c1.clear();
        c2.clear();
        renderSceneTestGridTriangles(n, c0, c1, c2);
        addMesh(grid, gridCorners, c0, c1, c2);
        for (int i = 0; i < 40; ++i)
            addSphere({unit(random), unit(random), unit(random)}, 0.05 + 0.1 * std::fabs(unit(random)),
                      i % 5 == 0 ? noShadow.material : opaque.material);
        // A row above the rest, every other one casting no shadow.
        for (int i = 0; i < 8; ++i)
            addSphere({-1.4 + 0.4 * i, 0.0, 1.6}, 0.1, i % 2 == 0 ? noShadow.material : opaque.material);
        for (int i = 0; i < 200; ++i) {
            const Qx3DPoint at(unit(random), unit(random), unit(random));
            addTriangle(at, at + Qx3DPoint(unit(random), unit(random), unit(random)) * 0.2,
                        at + Qx3DPoint(unit(random), unit(random), unit(random)) * 0.2);
        }
        for (int i = 0; i < 30; ++i) {
            const Qx3DPoint at(unit(random), unit(random), unit(random));
            segments.push_back(std::make_unique<QxLineSegmentFigure>(
                Qx3DSegment(at, at + Qx3DPoint(unit(random), unit(random), unit(random)) * 0.4),
                &opaque.material));
            segments.back()->setRadius(0.03f);
            add(std::make_unique<QxCylinderRayPrimitive>(*segments.back(), 0.03f * 0.03f));
        }
        polylinePoints = {{-0.8, 0.6, -0.4}, {-0.6, 0.7, -0.3}};
        for (int i = 0; i < 60; ++i) {
            const Qx3DPoint& last = polylinePoints.back();
            const Qx3DPoint back = (polylinePoints[polylinePoints.size() - 2] - last).normalized();
            const Qx3DPoint jitter(unit(random), unit(random), unit(random));
            Qx3DPoint next = i % 5 == 4 ? last + back * 0.25 + jitter * 0.004
                                        : last + jitter * 0.2;
            next = Qx3DPoint(std::clamp(next.x, -1.0, 1.0), std::clamp(next.y, -1.0, 1.0),
                             std::clamp(next.z, -1.0, 1.0));
            polylinePoints.push_back(next);
        }
        auto* line = new QxPointListShape();
        line->setPoints(polylinePoints);
        polyline.setShape(line);
        polyline.setRadius(0.03f);
        polyline.setMaterial(&opaque.material);
        const std::vector<QxModelFigure*> figures{&polyline};
        buildDocumentPrimitives(polylineBuild, figures, QxFigureBuildContext());
        for (QxRayPrimitive* p : polylineBuild.getPrimitives())
            primitives.list.push_back(p);
        addSphere({8.0, 8.0, 8.0}, 0.5, farLook.material);
        scene.computeBounds(primitives.list);
        scene.build(renderSceneTestPlainCamera(), false);
    }
};

// Random segments and the hard ones, all within [-2, 2]^3 (the far sphere's
// box is out of their reach).
std::vector<ShadowSegment> shadowSegments(const ShadowWorld& w) {
    std::vector<ShadowSegment> out;
    std::mt19937 random(91u);
    std::uniform_real_distribution<double> inside(-1.6, 1.6), unit(0.0, 1.0);
    std::uniform_int_distribution<std::size_t> soupCorner(0, w.soupCorners.size() - 1);
    std::uniform_int_distribution<std::size_t> gridCorner(0, w.gridCorners.size() - 1);
    const auto somewhere = [&] { return Qx3DPoint(inside(random), inside(random), inside(random)); };
    // A point on a soup triangle (weights inside, on an edge or a corner).
    const auto onSoup = [&](int kind) {
        const std::size_t t = soupCorner(random) / 3 * 3;
        double u = unit(random), v = unit(random) * (1.0 - u);
        if (kind == 1)
            v = 1.0 - u;
        if (kind == 2)
            u = v = 0.0;
        return w.soupCorners[t] * (1.0 - u - v) + w.soupCorners[t + 1] * u +
               w.soupCorners[t + 2] * v;
    };
    addRandomShadowSegments(random, 1500, 1.6, out);
    for (int i = 0; i < 600; ++i) {
        // Ending on a surface, starting from one, through a shared grid corner.
        const Qx3DPoint from = somewhere();
        out.push_back({from, onSoup(i % 3) - from});
        const Qx3DPoint on = onSoup(i % 3);
        out.push_back({on, somewhere() - on});
        const Qx3DPoint corner = w.gridCorners[gridCorner(random)];
        out.push_back({from, (corner - from) * (i % 2 == 0 ? 1.0 : 1.5)});
    }
    for (int i = 0; i < 300; ++i) {
        // Along an axis, and grazing a sphere's silhouette.
        Qx3DPoint along;
        (i % 3 == 0 ? along.x : i % 3 == 1 ? along.y : along.z) = 3.0;
        const Qx3DPoint from = somewhere() - along * 0.5;
        out.push_back({from, along});
        const QxSphereRayPrimitive& sphere = *w.spheres[static_cast<std::size_t>(i % 40)];
        const Qx3DPoint centre = sphere.getFigure().getPoint();
        const double r = std::sqrt(static_cast<double>(sphere.getRadiusSquared()));
        const Qx3DPoint side = centre + Qx3DPoint(0.0, r * (1.0 + 1e-9 * (i % 7 - 3)), 0.0);
        out.push_back({side - Qx3DPoint(2.0, 0.0, 0.0), Qx3DPoint(4.0, 0.0, 0.0)});
    }
    // About the polyline's joints, where the spikes of those turning back lie.
    for (std::size_t i = 1; i + 1 < w.polylinePoints.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            const Qx3DPoint at =
                w.polylinePoints[i] +
                Qx3DPoint(inside(random), inside(random), inside(random)) * (0.03 * unit(random));
            const Qx3DPoint from = somewhere();
            out.push_back({from, (at - from) * (k % 2 == 0 ? 1.0 : 1.3)});
        }
    }
    // Through the row of spheres above the rest.
    for (int i = 0; i < 100; ++i) {
        const double y = 0.002 * (i - 50);
        out.push_back({{-1.7 + 0.4 * (i % 8), y, 1.6}, Qx3DPoint(0.3, 0.0, 0.0)});
        out.push_back({{-1.7, y, 1.6 + 0.001 * (i % 3)}, Qx3DPoint(3.4, 0.0, 0.0)});
    }
    return out;
}

TEST(ShadowAnyCrossing, AnswersOfBothWalksAreEqualToTheBit) {
    ShadowWorld opaque(false);
    ShadowWorld seeThrough(true);
    ASSERT_TRUE(opaque.scene.shadowsEndAtAnyCrossing());
    ASSERT_FALSE(seeThrough.scene.shadowsEndAtAnyCrossing());
    ASSERT_GT(opaque.scene.getTriangleHierarchy().getCount(), 1500u);
    // The ordered walk's boxes are made only where that walk runs (the
    // nearest walks file the triangle figures and tube pieces apart).
    EXPECT_TRUE(opaque.scene.getPrimitiveBoxes().empty());
    EXPECT_EQ(seeThrough.scene.getPrimitiveBoxes().getCount(),
              seeThrough.scene.getBoxedPrimitiveCount());
    EXPECT_EQ(opaque.scene.getBoxedPrimitiveCount(), seeThrough.scene.getBoxedPrimitiveCount());
    const std::vector<ShadowSegment> segments = shadowSegments(opaque);
    const float white[3] = {1.0f, 0.5f, 0.25f};
    // Transparent shadows off, on, and the photon caustics' rule.
    for (const int mode : {0, 1, 2}) {
        setShadowRule(opaque.scene, mode);
        setShadowRule(seeThrough.scene, mode);
        int lit = 0, blocked = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const ShadowSegment& s = segments[i];
            if (!(s.segment.length() > 1e-9))
                continue;
            SCOPED_TRACE(testing::Message() << "segment " << i << " mode " << mode);
            const ShadowAnswers answers = askBothScenes(opaque.scene, seeThrough.scene, s, white);
            ASSERT_EQ(answers.lit[0], answers.lit[1]);
            EXPECT_TRUE(answers.sameLight())
                << answers.transmission[0][0] << " " << answers.transmission[1][0];
            (answers.lit[0] ? lit : blocked) += 1;
        }
        EXPECT_GT(lit, 400);
        EXPECT_GT(blocked, 1500);
    }
    // A light at infinity: the segment is the direction times the diagonal.
    std::mt19937 random(3u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 300; ++i) {
        const Qx3DPoint from(unit(random), unit(random), unit(random));
        const Qx3DPoint direction =
            Qx3DPoint(unit(random), unit(random), 0.2 + std::fabs(unit(random))).normalized();
        double anyOrder[3], inOrder[3];
        ASSERT_EQ(opaque.scene.traceShadowRay(direction, anyOrder, from, direction, white, true),
                  seeThrough.scene.traceShadowRay(direction, inOrder, from, direction, white,
                                                  true));
        EXPECT_EQ(std::memcmp(anyOrder, inOrder, sizeof anyOrder), 0);
    }
}

// Each way one primitive can let light through keeps the ordered walk; a
// see-through primitive that casts no shadow does not.
TEST(ShadowAnyCrossing, OnePrimitiveThatMayLetLightThroughKeepsTheOrderedWalk) {
    struct Case {
        const char* name;
        int kind; // 0 mesh triangle, 1 sphere, 2 triangle figure, 3 unknown kind, 4 segment,
                  // 5 tube piece
        float opacity;
        bool lightCrossEntry;
        bool shadowing;
        bool endsAtAnyCrossing;
    };
    const Case cases[] = {
        {"all opaque", 0, 1.0f, false, true, true},
        {"see-through mesh triangle", 0, 0.5f, false, true, false},
        {"nearly opaque mesh triangle", 0, 0.9999f, false, true, false},
        {"see-through sphere", 1, 0.3f, false, true, false},
        {"see-through triangle figure", 2, 0.0f, false, true, false},
        {"light-crossing plug-in on a mesh", 0, 1.0f, true, true, false},
        {"light-crossing plug-in on a sphere", 1, 1.0f, true, true, false},
        {"light-crossing plug-in on a triangle", 2, 1.0f, true, true, false},
        {"see-through sphere casting no shadow", 1, 0.3f, false, false, true},
        {"a kind that does not say", 3, 1.0f, false, true, false},
        {"see-through segment", 4, 0.7f, false, true, false},
        {"light-crossing plug-in on a segment", 4, 1.0f, true, true, false},
        {"see-through tube piece", 5, 0.7f, false, true, false},
        {"light-crossing plug-in on a tube piece", 5, 1.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTestMaterial opaque;
        RenderTestMaterial odd;
        odd.material.setOpacity(c.opacity);
        odd.material.setShadowing(c.shadowing);
        if (c.lightCrossEntry)
            odd.addBinding(1).getLightCrossParams = toPluginEntryPoint(&keepLightCrossing);
        odd.refresh();
        QxTriangleMeshFigure mesh;
        auto* shape = new QxTriangleMeshShape();
        std::vector<bool> accepted;
        shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0}, {1, 2},
                     {2, 3});
        mesh.setShape(shape);
        mesh.setMaterial(c.kind == 0 ? &odd.material : &opaque.material);
        QxPointFigure point({0.5, 0.5, 1.0}, c.kind == 1 ? &odd.material : &opaque.material);
        QxTriangleFigure triangle(Qx3DTriangle({0, 0, 2}, {1, 0, 2}, {0, 1, 2}),
                                  c.kind == 2 ? &odd.material : &opaque.material);
        QxLineSegmentFigure line(Qx3DSegment({0, 0, 3}, {1, 0, 3}),
                                 c.kind == 4 ? &odd.material : &opaque.material);
        line.setRadius(0.1f);
        QxCylinderRayPrimitive cylinder(line, 0.01f);
        QxPolylineFigure polyline;
        polyline.setMaterial(c.kind == 5 ? &odd.material : &opaque.material);
        QxTubeRayPrimitive tube(Qx3DPoint(-1, 0, 0), polyline, Qx3DSegment({0, 0, 4}, {1, 0, 4}),
                                0.1f, true, true, Qx3DPoint(1, 0, 0), std::uint8_t{kTubeBlendNone});
        QxTriangleMeshRayPrimitive t0(mesh, 0), t1(mesh, 1);
        QxSphereRayPrimitive sphere(point, 0.04f);
        QxTriangleRayPrimitive flat(triangle);
        LightingTestTriangle unknown({3, 3, 3}, {4, 3, 3}, {3, 4, 3});
        std::vector<QxRayPrimitive*> list{&t0, &t1, &sphere, &flat, &cylinder, &tube};
        if (c.kind == 3)
            list.push_back(&unknown);
        QxRenderScene scene;
        scene.computeBounds(list);
        scene.build(renderSceneTestPlainCamera(), false);
        EXPECT_EQ(scene.shadowsEndAtAnyCrossing(), c.endsAtAnyCrossing);
    }
}

// Where every crossing blocks, a primitive casting no shadow still lets the
// light through, and one that casts it blocks: with one such sphere among
// others and in a scene whose every primitive casts shadows (which the
// search does not ask each crossed one).
TEST(ShadowAnyCrossing, OnlyPrimitivesCastingShadowsBlock) {
    RenderTestMaterial casting;
    RenderTestMaterial noShadow;
    noShadow.material.setShadowing(false);
    noShadow.refresh();
    for (const bool oneCastsNone : {true, false}) {
        SCOPED_TRACE(oneCastsNone ? "one sphere casts no shadow" : "every sphere casts one");
        std::vector<std::unique_ptr<QxPointFigure>> points;
        std::vector<std::unique_ptr<QxSphereRayPrimitive>> spheres;
        std::vector<QxRayPrimitive*> list;
        for (int i = 0; i < 6; ++i) {
            QxMaterial& material =
                oneCastsNone && i == 0 ? noShadow.material : casting.material;
            points.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(i, 0.0, 0.0), &material));
            points.back()->setRadius(0.25f);
            const float r = points.back()->getRadius();
            spheres.push_back(std::make_unique<QxSphereRayPrimitive>(*points.back(), r * r));
            list.push_back(spheres.back().get());
        }
        QxRenderScene scene;
        scene.computeBounds(list);
        scene.build(renderSceneTestPlainCamera(), false);
        ASSERT_TRUE(scene.shadowsEndAtAnyCrossing());
        const float colour[3] = {1.0f, 1.0f, 1.0f};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // Down through sphere i alone.
            const Qx3DPoint origin(i, 0.0, 1.0), segment(0.0, 0.0, -2.0);
            double transmission[3] = {0.0, 0.0, 0.0};
            const bool lit = scene.traceShadowRay(segment, transmission, origin,
                                                  segment.normalized(), colour, false);
            EXPECT_EQ(lit, oneCastsNone && i == 0);
        }
    }
}

} // namespace
