// The shadow search of a scene whose every shadow-casting primitive stops
// the light takes triangle figures from the triangle hierarchy, and a plain
// opaque figure's or mesh triangle's crossing from its record alone.
// Checked against the ordered walk (the same scene with a see-through
// sphere far away) and against asking every primitive: figures only,
// figures beside boxed spheres, and beside those mesh triangles too;
// figures and meshes casting no shadow, figures whose texture cuts a hole
// where the segments cross them, materials of refractive index 1 and 1.5;
// random segments, segments ending just before and just past a figure,
// through its edges and corners; transparent shadows off and on and the
// photon caustics' rule. Lit or blocked and the light let through equal to
// the bit.

#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxSphereRayPrimitive.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/render/shadow_walk_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

struct FigureWorld {
    RenderTestMaterial opaque{0x00a0a0a0u};
    RenderTestMaterial noShadow{0x00404040u};
    RenderTestMaterial farLook{0x00a0a0a0u};
    // A texture of one texel whose alpha plane is 0: a figure wearing it
    // lets every segment through.
    QxTexture hole;
    std::vector<std::unique_ptr<QxTriangleFigure>> figures;
    std::vector<std::unique_ptr<QxPointFigure>> points;
    // Mesh triangles casting a shadow and casting none.
    QxTriangleMeshFigure meshes[2];
    ShadowTestPrimitives primitives;
    QxRenderScene scene;

    void add(std::unique_ptr<QxRayPrimitive> p) { primitives.add(std::move(p)); }

    // 600 figures in [-1, 1]^3: every fifth casting no shadow, every
    // seventh with the hole texture; from the second variant on 30 spheres
    // beside them, in the third two meshes of 200 triangles each (one
    // casting no shadow); the far sphere see-through when asked (the
    // ordered walk).
    FigureWorld(double refraction, int variant, bool farSeeThrough) {
        opaque.material.setRefraction(refraction);
        opaque.refresh();
        noShadow.material.setShadowing(false);
        noShadow.refresh();
        if (farSeeThrough) {
            farLook.material.setOpacity(0.5f);
            farLook.refresh();
        }
        hole.interpolation = false;
        hole.getImage().create(1, 1);
        hole.getImage().setPixel(0, 0, 200, 100, 50);
        QxGrayImage plane(1, 1);
        plane.pixels()[0] = 0;
        hole.setImage(plane);
        std::mt19937 random(17u);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (int i = 0; i < 600; ++i) {
            const Qx3DPoint at(unit(random), unit(random), unit(random));
            const double size = i % 4 == 0 ? 0.05 : 0.3;
            figures.push_back(std::make_unique<QxTriangleFigure>(
                Qx3DTriangle(at, at + Qx3DPoint(unit(random), unit(random), unit(random)) * size,
                             at + Qx3DPoint(unit(random), unit(random), unit(random)) * size),
                i % 5 == 0 ? &noShadow.material : &opaque.material));
            if (i % 7 == 0) {
                auto mapping = std::make_unique<QxTriangleTexCoords>();
                for (int k = 0; k < 3; ++k)
                    mapping->u[k] = mapping->v[k] = 0.5f;
                mapping->texture = &hole;
                figures.back()->setTextureMapping(std::move(mapping));
            }
            add(std::make_unique<QxTriangleRayPrimitive>(*figures.back()));
        }
        if (variant >= 1) {
            for (int i = 0; i < 30; ++i) {
                points.push_back(std::make_unique<QxPointFigure>(
                    Qx3DPoint(unit(random), unit(random), unit(random)), &opaque.material));
                // As the scene's build makes a point's sphere.
                points.back()->setRadius(static_cast<float>(0.04 + 0.08 * std::fabs(unit(random))));
                const float r = points.back()->getRadius();
                add(std::make_unique<QxSphereRayPrimitive>(*points.back(), r * r));
            }
        }
        if (variant >= 2) {
            for (int m = 0; m < 2; ++m) {
                std::vector<Qx3DPoint> corners;
                std::vector<std::int32_t> c0, c1, c2;
                for (int i = 0; i < 200; ++i) {
                    const Qx3DPoint at(unit(random), unit(random), unit(random));
                    const auto base = static_cast<std::int32_t>(corners.size());
                    corners.push_back(at);
                    for (int k = 0; k < 2; ++k)
                        corners.push_back(
                            at + Qx3DPoint(unit(random), unit(random), unit(random)) * 0.25);
                    c0.push_back(base);
                    c1.push_back(base + 1);
                    c2.push_back(base + 2);
                }
                auto* shape = new QxTriangleMeshShape();
                std::vector<bool> accepted;
                shape->build(accepted, corners, c0, c1, c2);
                meshes[m].setShape(shape);
                meshes[m].setMaterial(m == 0 ? &opaque.material : &noShadow.material);
                for (int i = 0; i < meshes[m].getTriangleCount(); ++i)
                    add(std::make_unique<QxTriangleMeshRayPrimitive>(meshes[m], i));
            }
        }
        points.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(8.0, 8.0, 8.0), &farLook.material));
        points.back()->setRadius(0.5f);
        add(std::make_unique<QxSphereRayPrimitive>(*points.back(), 0.25f));
        scene.computeBounds(primitives.list);
        scene.build(renderSceneTestPlainCamera(), false);
    }
};

// Random segments, and for each figure segments through a point inside it,
// on an edge and at a corner, ending a hair before it and a hair past it.
std::vector<ShadowSegment> figureSegments(const FigureWorld& w) {
    std::vector<ShadowSegment> out;
    std::mt19937 random(23u);
    addRandomShadowSegments(random, 1500, 1.6, out);
    std::uniform_real_distribution<double> inside(-1.6, 1.6), unit(0.0, 1.0);
    const auto somewhere = [&] { return Qx3DPoint(inside(random), inside(random), inside(random)); };
    for (std::size_t f = 0; f < w.figures.size(); ++f) {
        const Qx3DTriangle& t = w.figures[f]->getTriangle();
        double u = unit(random), v = unit(random) * (1.0 - u);
        if (f % 3 == 1)
            v = 1.0 - u;
        if (f % 3 == 2)
            u = v = 0.0;
        const Qx3DPoint on =
            t.getVertex0() * (1.0 - u - v) + t.getVertex1() * u + t.getVertex2() * v;
        const Qx3DPoint from = somewhere();
        const Qx3DPoint to = on - from;
        for (const double reach : {1.0 - 1e-9, 1.0 + 1e-9, 1.5})
            out.push_back({from, to * reach});
    }
    // The same at the mesh triangles.
    for (const QxRayPrimitive* p : w.primitives.list) {
        const auto* mesh = dynamic_cast<const QxTriangleMeshRayPrimitive*>(p);
        if (mesh == nullptr)
            continue;
        Qx3DPoint c[3];
        mesh->getCorners(c);
        const double u = unit(random), v = unit(random) * (1.0 - u);
        const Qx3DPoint on = c[0] * (1.0 - u - v) + c[1] * u + c[2] * v;
        const Qx3DPoint from = somewhere();
        for (const double reach : {1.0 - 1e-9, 1.0 + 1e-9, 1.5})
            out.push_back({from, (on - from) * reach});
    }
    return out;
}

// Lit or blocked as asking every primitive gives it: blocked when a
// shadow-casting primitive reports a crossing at t <= 1.
bool litByAskingEach(const FigureWorld& w, const ShadowSegment& s) {
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const double strength = 0.0;
    const QxLightRayQuery query{s.origin, s.segment, s.segment.normalized(), white, 0, 0, &strength};
    for (const QxRayPrimitive* p : w.primitives.list) {
        QxLightCrossing crossing;
        if (p->castsShadow() && p->intersectLightRay(query, crossing) && crossing.t <= 1.0)
            return false;
    }
    return true;
}

TEST(ShadowFigureCrossing, TriangleFiguresBlockAsTheOrderedWalkAndTheirPrimitivesSay) {
    for (const double refraction : {1.0, 1.5}) {
        for (const int variant : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "refraction " << refraction << " variant " << variant);
            FigureWorld any(refraction, variant, false);
            FigureWorld ordered(refraction, variant, true);
            ASSERT_TRUE(any.scene.shadowsEndAtAnyCrossing());
            ASSERT_FALSE(ordered.scene.shadowsEndAtAnyCrossing());
            ASSERT_EQ(any.scene.getTriangleHierarchy().onlyFigures(), variant < 2);
            ASSERT_EQ(any.scene.getTriangleHierarchy().getCount(), variant < 2 ? 600u : 1000u);
            const std::vector<ShadowSegment> segments = figureSegments(any);
            const float white[3] = {1.0f, 1.0f, 1.0f};
            for (const int mode : {0, 1, 2}) {
                setShadowRule(any.scene, mode);
                setShadowRule(ordered.scene, mode);
                int lit = 0, blocked = 0, holesOrNoShadow = 0;
                for (std::size_t i = 0; i < segments.size(); ++i) {
                    const ShadowSegment& s = segments[i];
                    SCOPED_TRACE(testing::Message() << "segment " << i << " mode " << mode);
                    const ShadowAnswers answers = askBothScenes(any.scene, ordered.scene, s, white);
                    const bool a = answers.lit[0];
                    ASSERT_EQ(a, answers.lit[1]);
                    ASSERT_EQ(a, litByAskingEach(any, s));
                    EXPECT_TRUE(answers.sameLight())
                        << answers.transmission[0][0] << " " << answers.transmission[1][0];
                    (a ? lit : blocked) += 1;
                    if (a && i >= 1500 && i % 3 != 0)
                        ++holesOrNoShadow;
                }
                EXPECT_GT(lit, 300);
                EXPECT_GT(blocked, 1000);
                // Segments reaching a figure that lets them through.
                EXPECT_GT(holesOrNoShadow, 100);
            }
        }
    }
}

} // namespace
