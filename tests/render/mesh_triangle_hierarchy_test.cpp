// The render scene keeps the triangles of triangle-mesh figures in its
// triangle hierarchy beside the box hierarchy. Its nearest hits, primary hits
// and shadow tests must be those of asking every primitive in turn: checked
// on a rippled grid (many shared edges and corners), a random soup with
// tiny, huge and degenerate triangles, and a mesh beside a grid-filed
// triangle figure, for random rays, rays through shared corners and
// axis-parallel rays; and, with per-triangle materials, their full hits on
// both ray levels.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

struct MeshHierarchyWorld {
    RenderTestMaterial look;
    QxTriangleMeshFigure figure;
    std::vector<Qx3DPoint> points;
    std::vector<std::unique_ptr<QxRayPrimitive>> owned;
    std::vector<QxRayPrimitive*> list;
    QxRenderScene scene;
};

void meshHierarchyBuild(MeshHierarchyWorld& w, const std::vector<Qx3DPoint>& corners,
                        const std::vector<std::int32_t>& c0, const std::vector<std::int32_t>& c1,
                        const std::vector<std::int32_t>& c2) {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, corners, c0, c1, c2);
    w.figure.setShape(shape);
    w.figure.setMaterial(&w.look.material);
    w.points = corners;
    const int count = w.figure.getTriangleCount();
    for (int i = 0; i < count; ++i) {
        w.owned.push_back(std::make_unique<QxTriangleMeshRayPrimitive>(w.figure, i));
        w.list.push_back(w.owned.back().get());
    }
}

// A rippled 30 x 30 grid over [-1, 1]^2.
void meshHierarchyGrid(MeshHierarchyWorld& w) {
    const int n = 31;
    std::vector<Qx3DPoint> corners;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = -1.0 + 2.0 * i / (n - 1), y = -1.0 + 2.0 * j / (n - 1);
            corners.emplace_back(x, y, 0.3 * std::sin(4.0 * x) * std::cos(3.0 * y));
        }
    std::vector<std::int32_t> c0, c1, c2;
    renderSceneTestGridTriangles(n, c0, c1, c2);
    meshHierarchyBuild(w, corners, c0, c1, c2);
}

// 1500 triangles in [-1, 1]^3: small, tiny, huge and sliver-thin ones.
void meshHierarchySoup(MeshHierarchyWorld& w) {
    std::mt19937 random(21u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<Qx3DPoint> corners;
    std::vector<std::int32_t> c0, c1, c2;
    for (int i = 0; i < 1500; ++i) {
        const Qx3DPoint at(unit(random), unit(random), unit(random));
        const double size = i % 4 == 0 ? 1e-4 : i % 4 == 1 ? 1.0 : 0.1;
        const auto base = static_cast<std::int32_t>(corners.size());
        corners.push_back(at);
        const Qx3DPoint a = at + Qx3DPoint(unit(random), unit(random), unit(random)) * size;
        corners.push_back(a);
        corners.push_back(i % 4 == 3 ? at + (a - at) * 0.5 + Qx3DPoint(0, 0, 1e-9)
                                     : at + Qx3DPoint(unit(random), unit(random),
                                                      unit(random)) * size);
        c0.push_back(base);
        c1.push_back(base + 1);
        c2.push_back(base + 2);
    }
    meshHierarchyBuild(w, corners, c0, c1, c2);
}

double meshBruteForceNearest(const MeshHierarchyWorld& w, const Qx3DPoint& origin,
                             const Qx3DPoint& direction) {
    double best = 9999999999.0;
    for (const QxRayPrimitive* p : w.list) {
        QxSurfaceSample sample;
        QxRayHit hit(sample);
        if (p->intersect({origin, direction}, hit) && hit.t < best)
            best = hit.t;
    }
    return best;
}

bool meshBruteForceBlocked(const MeshHierarchyWorld& w, const Qx3DPoint& origin,
                           const Qx3DPoint& segment) {
    const float white[3] = {1, 1, 1};
    const QxLightRayQuery query{origin, segment, segment.normalized(), white, 0, 0, nullptr};
    for (const QxRayPrimitive* p : w.list) {
        QxLightCrossing crossing;
        if (p->intersectLightRay(query, crossing) && crossing.t <= 1.0)
            return true;
    }
    return false;
}

struct MeshHierarchyCase {
    const char* name;
    bool soup;
};

void PrintTo(const MeshHierarchyCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshTriangleHierarchyHits : public ::testing::TestWithParam<MeshHierarchyCase> {};

TEST_P(MeshTriangleHierarchyHits, SameHitsAsEveryPrimitiveInTurn) {
    MeshHierarchyWorld w;
    if (GetParam().soup)
        meshHierarchySoup(w);
    else
        meshHierarchyGrid(w);
    w.scene.computeBounds(w.list);
    w.scene.build(renderSceneTestPlainCamera(), false);
    // Every mesh triangle is in the hierarchy, none in the grid.
    EXPECT_EQ(w.scene.getTriangleHierarchy().getCount(), w.list.size());

    std::mt19937 random(77u);
    std::uniform_real_distribution<double> inside(-1.3, 1.3), axis(-1.0, 1.0);
    std::uniform_int_distribution<std::size_t> corner(0, w.points.size() - 1);
    int hits = 0, blocked = 0;
    for (int ray = 0; ray < 800; ++ray) {
        const Qx3DPoint origin(inside(random), inside(random), 2.0 * inside(random));
        Qx3DPoint direction;
        if (ray % 4 == 0) {
            // Through a mesh corner, where several triangles meet.
            direction = w.points[corner(random)] - origin;
        } else {
            direction = Qx3DPoint(axis(random), axis(random), axis(random));
            if (ray % 4 == 1)
                direction.x = 0.0;
        }
        if (!(direction.length() > 1e-3))
            continue;
        direction.normalize();
        SCOPED_TRACE(testing::Message() << "ray " << ray);
        const RenderSceneTestHit nearest = renderSceneTestNearest(w.scene, origin, direction);
        const double expected = meshBruteForceNearest(w, origin, direction);
        // The primitives' smallest hit distance counts along the segment the
        // scene hands them (to the box exit), not along the unit direction.
        if (expected < 1e-3)
            continue;
        const double found =
            nearest.primitive == nullptr ? 9999999999.0 : (nearest.point - origin).length();
        EXPECT_NEAR(found, expected, 1e-6 * (1.0 + expected));
        hits += nearest.primitive != nullptr ? 1 : 0;

        // A shadow segment of random length along the same ray.
        const Qx3DPoint segment = direction * (0.2 + 2.0 * std::fabs(axis(random)));
        double transmission[3];
        const float white[3] = {1, 1, 1};
        const bool lit = w.scene.traceShadowRay(segment, transmission, origin,
                                                segment.normalized(), white, false);
        EXPECT_EQ(lit, !meshBruteForceBlocked(w, origin, segment));
        blocked += lit ? 0 : 1;
    }
    EXPECT_GT(hits, 150);
    EXPECT_GT(blocked, 50);
}

// A flat square mesh (its scene box flat too) and a slanted ray that meets
// its plane just beside an edge and so never enters the box: within the
// triangles' test tolerance it hits, as asking the primitives does; farther
// beside it does not.
TEST(MeshTriangleHierarchyBeside, RayMeetingThePlaneJustBesideTheEdgeHitsWithinTolerance) {
    MeshHierarchyWorld w;
    meshHierarchyBuild(w, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0}, {1, 2}, {2, 3});
    w.scene.computeBounds(w.list);
    w.scene.build(renderSceneTestPlainCamera(), false);
    ASSERT_EQ(w.scene.getTriangleHierarchy().getCount(), 2u);
    struct Case {
        double beside;
        bool hit;
    };
    const Case cases[] = {{1e-7, true}, {1e-6, true}, {1e-3, false}};
    for (const Case& c : cases) {
        for (const double slope : {1e-4, 1e-2}) {
            SCOPED_TRACE(testing::Message() << c.beside << " slope " << slope);
            // Down from z = 1, x rising by slope per unit of z, to x = -beside
            // at z = 0.
            const Qx3DPoint origin(-c.beside - slope, 0.5, 1.0);
            const Qx3DPoint direction = Qx3DPoint(slope, 0.0, -1.0).normalized();
            const double expected = meshBruteForceNearest(w, origin, direction);
            ASSERT_EQ(expected < 9999999999.0, c.hit);
            const RenderSceneTestHit hit = renderSceneTestNearest(w.scene, origin, direction);
            ASSERT_EQ(hit.primitive != nullptr, c.hit);
            if (c.hit) {
                EXPECT_NEAR((hit.point - origin).length(), expected, 1e-9);
            }
        }
    }
}

// A tessellated sphere (as the ray benchmarks' scene) and a soup of small
// triangles around it, pictured pixel by pixel through the hierarchy: at
// every pixel of a perspective view the nearest hit and the shadow towards a
// light are those of asking every primitive in turn.
TEST(MeshTriangleHierarchyPicture, EveryPixelIsTheBruteForcePixel) {
    std::vector<Qx3DPoint> corners;
    std::vector<std::int32_t> c0, c1, c2;
    const int rings = 20, segments = 40;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const double theta = std::numbers::pi * i / rings;
            const double phi = 2.0 * std::numbers::pi * j / segments;
            corners.emplace_back(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                 std::cos(theta));
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const std::int32_t a = i * segments + j, b = i * segments + (j + 1) % segments;
            c0.insert(c0.end(), {a, a});
            c1.insert(c1.end(), {a + segments, b + segments});
            c2.insert(c2.end(), {b + segments, b});
        }
    std::mt19937 random(5u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 600; ++i) {
        const Qx3DPoint at(1.4 * unit(random), 1.4 * unit(random), 1.4 * unit(random));
        for (int k = 0; k < 3; ++k) {
            corners.push_back(at + Qx3DPoint(unit(random), unit(random), unit(random)) * 0.1);
            (k == 0 ? c0 : k == 1 ? c1 : c2).push_back(static_cast<std::int32_t>(corners.size()) -
                                                       1);
        }
    }
    MeshHierarchyWorld w;
    meshHierarchyBuild(w, corners, c0, c1, c2);
    w.scene.computeBounds(w.list);
    w.scene.build(renderSceneTestPlainCamera(), false);
    ASSERT_EQ(w.scene.getTriangleHierarchy().getCount(), w.list.size());

    const Qx3DPoint eye(2.0, -2.2, 1.6), light(3.0, -1.0, 4.0);
    const Qx3DPoint forward = (Qx3DPoint(0, 0, 0) - eye).normalized();
    const Qx3DPoint right = Qx3DPoint::cross(forward, Qx3DPoint(0, 0, 1)).normalized();
    const Qx3DPoint up = Qx3DPoint::cross(right, forward);
    const int width = 64, height = 48;
    int hits = 0, shadowed = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double sx = (x + 0.5) / width - 0.5, sy = 0.5 - (y + 0.5) / height;
            const Qx3DPoint direction = (forward + right * (0.9 * sx) + up * (0.675 * sy)).normalized();
            SCOPED_TRACE(testing::Message() << "pixel " << x << " " << y);
            const RenderSceneTestHit nearest = renderSceneTestNearest(w.scene, eye, direction);
            // The brute force's nearest, and every primitive hit as near.
            double best = 9999999999.0;
            std::vector<double> ts(w.list.size(), -1.0);
            for (std::size_t i = 0; i < w.list.size(); ++i) {
                QxSurfaceSample sample;
                QxRayHit hit(sample);
                if (w.list[i]->intersect({eye, direction}, hit)) {
                    ts[i] = hit.t;
                    best = std::min(best, hit.t);
                }
            }
            const bool expectHit = best < 9999999999.0;
            ASSERT_EQ(nearest.primitive != nullptr, expectHit);
            if (!expectHit)
                continue;
            ++hits;
            bool sameOrTied = false;
            for (std::size_t i = 0; i < w.list.size(); ++i)
                sameOrTied = sameOrTied || (w.list[i] == nearest.primitive && ts[i] == best);
            EXPECT_TRUE(sameOrTied);
            EXPECT_NEAR((nearest.point - eye).length(), best, 1e-9);
            // Lit or not: from just before the surface to the light.
            const Qx3DPoint from = eye + direction * (best - 1e-4);
            const Qx3DPoint segment = light - from;
            double transmission[3];
            const float white[3] = {1, 1, 1};
            const bool lit = w.scene.traceShadowRay(segment, transmission, from,
                                                    segment.normalized(), white, false);
            EXPECT_EQ(lit, !meshBruteForceBlocked(w, from, segment));
            shadowed += lit ? 0 : 1;
        }
    }
    EXPECT_GT(hits, 600);
    EXPECT_GT(shadowed, 100);
}

// Triangles of one mesh with materials of their own: plain ones (taken on
// their geometry and asked for the full hit after the walk), transparent
// ones (passed through on the last ray level) and ones whose cross-material
// entry always reports a hole. On both ray levels the scene's nearest hit,
// its normals, material and opacity are those of asking every primitive in
// turn.
struct MeshMaterialCase {
    const char* name;
    int transparentEvery; // every n-th triangle transparent, 0 none
    int holeEvery;        // every n-th triangle a hole, 0 none
};

void PrintTo(const MeshMaterialCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshTriangleHierarchyMaterials : public ::testing::TestWithParam<MeshMaterialCase> {};

TEST_P(MeshTriangleHierarchyMaterials, SameFullHitsAsEveryPrimitiveInTurn) {
    const MeshMaterialCase& c = GetParam();
    RenderTestMaterial clear(0x00406080u);
    clear.material.setOpacity(0.3f);
    clear.refresh();
    RenderTestMaterial holes(0x00804020u);
    addRenderHoleBinding(holes, 1 << 30);
    MeshHierarchyWorld w;
    meshHierarchyGrid(w);
    w.figure.updateNormals();
    for (int i = 0; i < w.figure.getTriangleCount(); ++i) {
        if (c.transparentEvery != 0 && i % c.transparentEvery == 0)
            w.figure.setPartialMaterial(i, &clear.material);
        else if (c.holeEvery != 0 && i % c.holeEvery == 1)
            w.figure.setPartialMaterial(i, &holes.material);
    }
    w.scene.computeBounds(w.list);
    w.scene.build(renderSceneTestPlainCamera(), false);
    ASSERT_EQ(w.scene.getTriangleHierarchy().getCount(), w.list.size());
    ASSERT_EQ(w.scene.getTracedMaxRayLevel(), 1);

    std::mt19937 random(31u);
    std::uniform_real_distribution<double> inside(-1.3, 1.3), axis(-1.0, 1.0);
    int hits = 0;
    for (int ray = 0; ray < 600; ++ray) {
        // At a point of the grid's square, often through several ripples.
        const Qx3DPoint origin(inside(random), inside(random), 2.0 * inside(random));
        Qx3DPoint direction = Qx3DPoint(axis(random), axis(random), 0.0) - origin;
        if (!(direction.length() > 1e-3))
            continue;
        direction.normalize();
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "ray " << ray << " level " << level);
            Qx3DPoint point, shading, geometric;
            QxSurfaceSample sample;
            QxMaterial* material = nullptr;
            std::unique_ptr<QxHitContext> context;
            const QxRayPrimitive* found = w.scene.findNearestHit(
                origin, direction, level, point, shading, geometric, sample, material, context);
            std::vector<double> ts;
            const double best = renderSceneTestEveryNearest(w.list, origin, direction, level, ts);
            if (best < 1e-3)
                continue;
            ASSERT_EQ(found != nullptr, best < 9999999999.0);
            if (found == nullptr)
                continue;
            ++hits;
            const auto at = std::find(w.list.begin(), w.list.end(), found) - w.list.begin();
            EXPECT_NEAR(ts[static_cast<std::size_t>(at)], best, 1e-9 * (1.0 + best));
            EXPECT_NEAR((point - origin).length(), best, 1e-9 * (1.0 + best));
            // The full hit is the primitive's own (the scene hands it the ray
            // scaled to the box exit, so the last digits may differ).
            QxSurfaceSample own;
            QxRayHit ownHit(own);
            ASSERT_TRUE(found->intersect({origin, direction}, ownHit));
            EXPECT_EQ(material, ownHit.material);
            EXPECT_EQ(sample.opacity, own.opacity);
            EXPECT_NEAR(sample.diffuse[0], own.diffuse[0], 0.0f);
            EXPECT_LT((shading - ownHit.shadingNormal).length(), 1e-9);
            EXPECT_LT((geometric - ownHit.geometricNormal).length(), 1e-9);
        }
    }
    EXPECT_GT(hits, 400);
}

INSTANTIATE_TEST_SUITE_P(Materials, MeshTriangleHierarchyMaterials,
                         ::testing::Values(MeshMaterialCase{"plain", 0, 0},
                                           MeshMaterialCase{"transparentThirds", 3, 0},
                                           MeshMaterialCase{"holeThirds", 0, 3},
                                           MeshMaterialCase{"transparentAndHoles", 4, 2}),
                         [](const ::testing::TestParamInfo<MeshMaterialCase>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Meshes, MeshTriangleHierarchyHits,
                         ::testing::Values(MeshHierarchyCase{"rippledGrid", false},
                                           MeshHierarchyCase{"soup", true}),
                         [](const ::testing::TestParamInfo<MeshHierarchyCase>& info) {
                             return std::string(info.param.name);
                         });

// The hierarchy's full hit of a mesh triangle (from its record, found by
// hierarchy position for the walks and by scene index for the screen grid,
// and a plain triangle's completed from its geometric test's crossing) is
// its primitive's own bit for bit: smooth and flat shading, the figure's
// material and per-triangle ones.
TEST(MeshTriangleHierarchyRecords, FullHitsAreThePrimitivesBitForBit) {
    RenderTestMaterial other(0x00208040u);
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        MeshHierarchyWorld w;
        meshHierarchyGrid(w);
        w.figure.updateNormals();
        w.figure.smoothShading = smooth;
        for (int i = 0; i < w.figure.getTriangleCount(); i += 3)
            w.figure.setPartialMaterial(i, &other.material);
        w.scene.computeBounds(w.list);
        w.scene.build(renderSceneTestPlainCamera(), false);
        const QxTriangleHierarchy& triangles = w.scene.getTriangleHierarchy();
        const QxTriangleBvh& bvh = triangles.getBvh();
        ASSERT_EQ(triangles.getCount(), w.list.size());
        std::mt19937 random(41u);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        int hits = 0;
        int completed = 0;
        std::size_t seen = 0;
        for (std::size_t i = 0; i < bvh.getSlotCount(); ++i) {
            if (!bvh.holds(i))
                continue;
            ++seen;
            const auto j = static_cast<std::size_t>(bvh.getPayload(i));
            // From above, down through a point inside the triangle.
            Qx3DPoint c[3];
            static_cast<const QxTriangleMeshRayPrimitive*>(w.list[j])->getCorners(c);
            const Qx3DPoint inside = c[0] * 0.5 + c[1] * 0.3 + c[2] * 0.2;
            const Qx3DPoint origin(inside.x + 0.2 * unit(random), inside.y + 0.2 * unit(random),
                                   2.0);
            const Qx3DPoint direction = (inside - origin) * 1.5;
            double t[4] = {0.0, 0.0, 0.0, 0.0};
            Qx3DPoint shading[4], geometric[4];
            QxSurfaceSample sample[4];
            QxMaterial* material[4] = {nullptr, nullptr, nullptr, nullptr};
            QxRayHit asked[3] = {QxRayHit(sample[0]), QxRayHit(sample[1]), QxRayHit(sample[2])};
            const QxRay ray{origin, direction};
            const bool own = w.list[j]->intersect(ray, asked[0]);
            const bool walked = triangles.intersect(i, ray, asked[1]);
            const bool gridded = triangles.intersectPrimitive(j, ray, asked[2], *w.list[j]);
            for (int k = 0; k < 3; ++k) {
                t[k] = asked[k].t;
                shading[k] = asked[k].shadingNormal;
                geometric[k] = asked[k].geometricNormal;
                material[k] = asked[k].material;
            }
            ASSERT_TRUE(own) << "triangle " << j;
            hits += own ? 1 : 0;
            const bool plain = triangles.acceptsOnGeometry(i, false);
            if (plain) {
                qx_ray_triangle::Crossing crossing;
                ASSERT_TRUE(triangles.hitsTriangle(i, origin, direction, t[3], &crossing));
                triangles.completePlainHit(i, crossing, shading[3], geometric[3], sample[3],
                                           material[3]);
                ++completed;
            }
            for (int k = 1; k < (plain ? 4 : 3); ++k) {
                SCOPED_TRACE(testing::Message()
                             << "triangle " << j
                             << (k == 1 ? " walked" : k == 2 ? " gridded" : " completed"));
                if (k < 3) {
                    ASSERT_EQ(k == 1 ? walked : gridded, own);
                }
                EXPECT_EQ(t[k], t[0]);
                EXPECT_EQ(shading[k].x, shading[0].x);
                EXPECT_EQ(shading[k].y, shading[0].y);
                EXPECT_EQ(shading[k].z, shading[0].z);
                EXPECT_EQ(geometric[k].x, geometric[0].x);
                EXPECT_EQ(geometric[k].y, geometric[0].y);
                EXPECT_EQ(geometric[k].z, geometric[0].z);
                EXPECT_EQ(material[k], material[0]);
                EXPECT_EQ(sample[k].material, sample[0].material);
                EXPECT_EQ(sample[k].diffuse[0], sample[0].diffuse[0]);
                EXPECT_EQ(sample[k].opacity, sample[0].opacity);
            }
        }
        EXPECT_EQ(seen, w.list.size());
        EXPECT_EQ(hits, static_cast<int>(w.list.size()));
        EXPECT_EQ(completed, hits);
    }
}

} // namespace
