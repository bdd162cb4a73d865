// The render scene keeps the micro-triangles of Loop-surface patches in one
// hierarchy beside its box hierarchy. Its nearest hits and shadow tests must be
// those of asking every primitive in turn: checked on a closed and on a
// folded surface, with cut-out holes and with a plane of the grid through
// the surface, for random rays, rays through shared edges and corners,
// axis-parallel rays and rays starting on the surface.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "render/accel/QxTriangleBvh.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "subdivision/QxLoopSurface.h"
#include "subdivision/QxLoopSurfacePatch.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/subdivision/loop_surface_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A Loop surface refined, made into patches and primitives and filed into
// a scene, with everything the primitives point into.
struct MicroHierarchyWorld {
    RenderTestMaterial look;
    QxTexture holes;
    std::unique_ptr<QxTriangleMeshFigure> figure;
    std::vector<std::unique_ptr<QxLoopSurfacePatch>> patches;
    std::vector<QxRayPrimitivePtr> owned;
    std::vector<QxRayPrimitive*> list;
    std::unique_ptr<RenderSceneTestTriangle> plane;
    QxRenderScene scene;
};

// A sheet over [-1, 1]^2 folded by waves, so rays cross it several times.
std::unique_ptr<QxTriangleMeshFigure> microHierarchyWavySheet() {
    const int n = 6;
    std::vector<Qx3DPoint> points;
    loopTest::Triangles triangles;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = -1.0 + 2.0 * i / (n - 1);
            const double y = -1.0 + 2.0 * j / (n - 1);
            points.emplace_back(x, y, 0.6 * std::sin(3.0 * x) * std::cos(3.0 * y));
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i;
            triangles.push_back({a, a + 1, a + n + 1});
            triangles.push_back({a, a + n + 1, a + n});
        }
    return loopTest::figure(points, triangles);
}

// withHoles: every third control triangle carries a 2 x 2 clipping texture
// with one cut texel (packed value below 0x8FFFFF).
// withPlane: a large tilted triangle of the grid cuts through the surface.
std::unique_ptr<MicroHierarchyWorld> microHierarchyWorld(std::unique_ptr<QxTriangleMeshFigure> figure,
                                                   int steps, bool withHoles, bool withPlane) {
    auto w = std::make_unique<MicroHierarchyWorld>();
    w->figure = std::move(figure);
    w->figure->setMaterial(&w->look.material);
    if (withHoles) {
        w->holes.interpolation = false;
        w->holes.getImage().create(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                w->holes.getImage().setPixel(x, y, 255, 255, x == 0 && y == 0 ? 0x10 : 0xFF);
        for (int t = 0; t < w->figure->getTriangleCount(); t += 3) {
            auto coords = std::make_unique<QxTriangleTexCoords>();
            coords->u[1] = coords->u[2] = 1.0f;
            coords->v[2] = 1.0f;
            coords->texture = &w->holes;
            w->figure->setTriangleTextureCoords(std::move(coords), t, 5);
        }
    }
    {
        QxLoopSurface surface(*w->figure);
        for (int i = 0; i < steps; ++i)
            surface.refine();
        surface.makePatches(w->patches);
    }
    for (const auto& patch : w->patches)
        makeLoopSurfacePrimitives(w->owned, *patch);
    for (const auto& p : w->owned)
        w->list.push_back(p.get());
    if (withPlane) {
        w->plane = std::make_unique<RenderSceneTestTriangle>(
            Qx3DPoint(-3, -3, -0.5), Qx3DPoint(3, -3, 0.4), Qx3DPoint(0, 3, 0.1));
        w->list.push_back(w->plane.get());
    }
    w->scene.computeBounds(w->list);
    w->scene.build(renderSceneTestPlainCamera(), false);
    return w;
}

// The segment findNearestHit walks: the direction scaled to where the ray
// leaves the scene box; false when it cannot meet the box.
bool microHierarchySegment(const QxRenderScene& scene, const Qx3DPoint& o, const Qx3DPoint& d,
                        Qx3DPoint& segment) {
    const double oo[3] = {o.x, o.y, o.z};
    const double dd[3] = {d.x, d.y, d.z};
    double exit = 9999999999.0;
    for (int k = 0; k < 3; ++k) {
        double t = 9999999999.0;
        if (dd[k] > 5e-5)
            t = (scene.sceneBox[k] - oo[k]) / dd[k];
        else if (dd[k] < -5e-5)
            t = (scene.sceneBox[k + 3] - oo[k]) / dd[k];
        else if (!(oo[k] >= scene.sceneBox[k + 3] - 5e-5 && oo[k] <= scene.sceneBox[k] + 5e-5))
            return false;
        exit = std::min(exit, t);
    }
    if (!(exit > 0.0) || !std::isfinite(exit))
        return false;
    segment = d * exit;
    return true;
}

std::string microHierarchyText(const Qx3DPoint& a, const Qx3DPoint& b) {
    std::ostringstream out;
    out.precision(17);
    out << "(" << a.x << ", " << a.y << ", " << a.z << ") (" << b.x << ", " << b.y << ", " << b.z
        << ")";
    return out.str();
}

struct MicroHierarchyTally {
    int rays = 0;
    int hits = 0;
    int ties = 0;
};

// Every primitive asked in list order (the first of equal distances wins),
// against the scene's answer.
void microHierarchyCheckRay(const MicroHierarchyWorld& w, const Qx3DPoint& origin,
                         const Qx3DPoint& direction, MicroHierarchyTally& tally) {
    ++tally.rays;
    const RenderSceneTestHit got = renderSceneTestNearest(w.scene, origin, direction);
    Qx3DPoint segment;
    if (!microHierarchySegment(w.scene, origin, direction, segment)) {
        EXPECT_EQ(got.primitive, nullptr);
        return;
    }
    const QxRayPrimitive* best = nullptr;
    double bestT = 9999999999.0;
    Qx3DPoint bestShading, bestGeometric;
    for (const QxRayPrimitive* p : w.list) {
        QxSurfaceSample sample;
        QxRayHit hit(sample);
        if (p->intersect({origin, segment}, hit) && hit.t < bestT) {
            best = p;
            bestT = hit.t;
            bestShading = hit.shadingNormal;
            bestGeometric = hit.geometricNormal;
        }
    }
    if (best == nullptr) {
        EXPECT_EQ(got.primitive, nullptr) << microHierarchyText(origin, direction);
        return;
    }
    ++tally.hits;
    ASSERT_NE(got.primitive, nullptr) << microHierarchyText(origin, direction);
    const Qx3DPoint expected = origin + segment * bestT;
    EXPECT_EQ(got.point.x, expected.x);
    EXPECT_EQ(got.point.y, expected.y);
    EXPECT_EQ(got.point.z, expected.z);
    if (got.primitive == best)
        return;
    // Another micro-triangle at exactly the same distance: a tie.
    ++tally.ties;
    QxSurfaceSample sample;
    QxRayHit hit(sample);
    ASSERT_TRUE(got.primitive->intersect({origin, segment}, hit));
    EXPECT_EQ(hit.t, bestT) << microHierarchyText(origin, direction);
}

// Blocked exactly when some micro-triangle meets the segment (the surface is
// opaque).
void microHierarchyCheckShadow(const MicroHierarchyWorld& w, const Qx3DPoint& origin,
                            const Qx3DPoint& segment) {
    bool blocked = false;
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const QxLightRayQuery query{origin, segment, segment.normalized(), white, 0, 0, nullptr};
    for (const QxRayPrimitive* p : w.list) {
        QxLightCrossing crossing;
        if (p->intersectLightRay(query, crossing) && crossing.t <= 1.0) {
            blocked = true;
            break;
        }
    }
    double transmission[3];
    EXPECT_EQ(w.scene.traceShadowRay(segment, transmission, origin, segment.normalized(), white,
                                     false),
              !blocked)
        << microHierarchyText(origin, segment);
}

Qx3DPoint microHierarchyRandomDirection(std::mt19937& random) {
    std::normal_distribution<double> normal(0.0, 1.0);
    for (;;) {
        const Qx3DPoint d(normal(random), normal(random), normal(random));
        if (d.length() > 1e-3)
            return d.normalized();
    }
}

void microHierarchyCorners(const QxRayPrimitive* p, Qx3DPoint corners[3]) {
    QxLoopSurfaceRayPrimitive::Corner c[3];
    static_cast<const QxLoopSurfaceRayPrimitive*>(p)->getCorners(c);
    for (int k = 0; k < 3; ++k)
        corners[k] = c[k].position;
}

struct MicroHierarchyCase {
    const char* name;
    bool sheet;
    int steps;
    bool holes;
    bool plane;
};

void PrintTo(const MicroHierarchyCase& c, std::ostream* out) {
    *out << c.name;
}

class TriangleHierarchyHits : public ::testing::TestWithParam<MicroHierarchyCase> {};

TEST_P(TriangleHierarchyHits, NearestHitsAndShadowsEqualAskingEveryMicroTriangle) {
    const MicroHierarchyCase c = GetParam();
    const auto w = microHierarchyWorld(
        c.sheet ? microHierarchyWavySheet() : loopTest::icosahedronFigure(), c.steps, c.holes,
        c.plane);
    // Every micro-triangle in the hierarchy, only the plane among the boxes.
    ASSERT_EQ(w->scene.getTriangleHierarchy().getCount(), w->owned.size());
    ASSERT_EQ(w->scene.getBoxedPrimitiveCount() > 0, c.plane);

    std::mt19937 random(20261217u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<std::size_t> pick(0, w->owned.size() - 1);
    MicroHierarchyTally tally;
    const auto around = [&] {
        return Qx3DPoint(-2.0 + 4.0 * unit(random), -2.0 + 4.0 * unit(random),
                         -2.0 + 4.0 * unit(random));
    };
    // Random rays.
    for (int i = 0; i < 600; ++i)
        microHierarchyCheckRay(*w, around(), microHierarchyRandomDirection(random), tally);
    // Axis-parallel rays.
    const Qx3DPoint axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 120; ++i)
        microHierarchyCheckRay(*w, around(), axes[i % 6], tally);
    // Rays through points of shared edges and shared corners.
    for (int i = 0; i < 600; ++i) {
        Qx3DPoint corners[3];
        microHierarchyCorners(w->owned[pick(random)].get(), corners);
        const int k = i % 3;
        const double s = i % 5 == 0 ? 0.0 : i % 7 == 0 ? 0.5 : unit(random);
        const Qx3DPoint target = corners[k] + (corners[(k + 1) % 3] - corners[k]) * s;
        const Qx3DPoint origin = target + microHierarchyRandomDirection(random) * 1.5;
        microHierarchyCheckRay(*w, origin, (target - origin).normalized(), tally);
    }
    // Rays along an edge's line: from before its first corner, or from the
    // corner itself (on the surface).
    for (int i = 0; i < 300; ++i) {
        Qx3DPoint corners[3];
        microHierarchyCorners(w->owned[pick(random)].get(), corners);
        const int k = i % 3;
        const Qx3DPoint edge = corners[(k + 1) % 3] - corners[k];
        const Qx3DPoint origin = i % 2 == 0 ? corners[k] - edge * 0.5 : corners[k];
        microHierarchyCheckRay(*w, origin, edge.normalized(), tally);
    }
    // Rays just outside an edge, within the hit test's tolerance: on the
    // surface's rim only that triangle is hit, and only by the tolerance.
    for (int i = 0; i < 900; ++i) {
        Qx3DPoint corners[3];
        microHierarchyCorners(w->owned[pick(random)].get(), corners);
        const int k = i % 3;
        const Qx3DPoint a = corners[k], b = corners[(k + 1) % 3], c = corners[(k + 2) % 3];
        const Qx3DPoint edge = b - a;
        const Qx3DPoint normal = Qx3DPoint::cross(edge, c - a);
        Qx3DPoint outward = Qx3DPoint::cross(edge, normal).normalized();
        if (Qx3DPoint::dot(outward, c - a) > 0.0)
            outward = outward * -1.0;
        const Qx3DPoint target = a + edge * unit(random) + outward * (2e-6 * edge.length());
        const Qx3DPoint origin = target + normal.normalized() * (i % 2 == 0 ? 1.0 : -1.0);
        microHierarchyCheckRay(*w, origin, (target - origin).normalized(), tally);
    }
    // Rays starting on the surface: inside a micro-triangle, on an edge, at a
    // corner, heading either way.
    for (int i = 0; i < 600; ++i) {
        Qx3DPoint corners[3];
        microHierarchyCorners(w->owned[pick(random)].get(), corners);
        double a = unit(random), b = unit(random);
        if (a + b > 1.0) {
            a = 1.0 - a;
            b = 1.0 - b;
        }
        if (i % 3 == 1)
            b = 0.0;
        const Qx3DPoint origin = i % 3 == 2 ? corners[i % 2]
                                            : corners[0] + (corners[1] - corners[0]) * a +
                                                  (corners[2] - corners[0]) * b;
        microHierarchyCheckRay(*w, origin, microHierarchyRandomDirection(random), tally);
    }
    EXPECT_GT(tally.hits, tally.rays / 3) << c.name;
    // Shadow segments between random points, and from the surface outward.
    for (int i = 0; i < 300; ++i)
        microHierarchyCheckShadow(*w, around(), around() - around());
    for (int i = 0; i < 150; ++i) {
        Qx3DPoint corners[3];
        microHierarchyCorners(w->owned[pick(random)].get(), corners);
        microHierarchyCheckShadow(*w, (corners[0] + corners[1] + corners[2]) * (1.0 / 3.0),
                               microHierarchyRandomDirection(random) * 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, TriangleHierarchyHits,
    ::testing::Values(MicroHierarchyCase{"icosahedron", false, 3, false, false},
                      MicroHierarchyCase{"icosahedronWithHolesAndPlane", false, 2, true, true},
                      MicroHierarchyCase{"wavySheet", true, 3, false, false},
                      MicroHierarchyCase{"wavySheetWithPlane", true, 3, false, true},
                      MicroHierarchyCase{"wavySheetWithHoles", true, 2, true, false}),
    [](const ::testing::TestParamInfo<MicroHierarchyCase>& info) { return info.param.name; });

// The hierarchy on its own: leaves cover every triangle once, boxes hold
// their triangles, and a walk bounded below a triangle's entry skips it.
TEST(QxTriangleBvh, LeavesCoverEveryTriangleOnceInsideTheirBoxes) {
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::vector<QxTriangleBvh::Triangle> triangles(1000);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const float cx = coordinate(random), cy = coordinate(random), cz = coordinate(random);
        for (int k = 0; k < 9; ++k)
            triangles[i].corners[k] = (k % 3 == 0 ? cx : k % 3 == 1 ? cy : cz) +
                                      0.05f * coordinate(random);
        triangles[i].payload = static_cast<std::int32_t>(i);
    }
    const QxTriangleBvh bvh(triangles);
    ASSERT_EQ(bvh.getTriangleCount(), triangles.size());
    std::vector<int> seen(triangles.size(), 0);
    const auto& nodes = bvh.getNodes();
    // Every slot's box holds the boxes of the slots below it and the
    // triangles of its leaf; unused slots hold an empty box.
    std::vector<std::size_t> stack = {0};
    while (!stack.empty()) {
        const std::size_t n = stack.back();
        stack.pop_back();
        const auto& node = nodes[n];
        for (int slot = 0; slot < QxTriangleBvh::width; ++slot) {
            if (!(node.planes[0][slot] <= node.planes[3][slot])) {
                EXPECT_EQ(node.count[slot], 0u);
                continue;
            }
            if (node.count[slot] == 0) {
                const auto& child = nodes[node.child[slot]];
                for (int c = 0; c < QxTriangleBvh::width; ++c) {
                    if (!(child.planes[0][c] <= child.planes[3][c]))
                        continue;
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_LE(node.planes[k][slot], child.planes[k][c]);
                        EXPECT_GE(node.planes[k + 3][slot], child.planes[k + 3][c]);
                    }
                }
                stack.push_back(node.child[slot]);
                continue;
            }
            EXPECT_LE(node.count[slot], 16u);
            for (std::uint32_t i = node.child[slot]; i < node.child[slot] + node.count[slot]; ++i) {
                const auto& t = bvh.getTriangle(i);
                ++seen[static_cast<std::size_t>(t.payload)];
                for (int k = 0; k < 9; ++k) {
                    EXPECT_LE(node.planes[k % 3][slot], t.corners[k]);
                    EXPECT_GE(node.planes[k % 3 + 3][slot], t.corners[k]);
                }
            }
        }
    }
    for (int s : seen)
        EXPECT_EQ(s, 1);

    // A ray along +x at the height of triangle 0's first corner, bounded to
    // zero length ahead of it, visits nothing beyond its start box.
    std::size_t visited = 0;
    const double bound = -1.0;
    bvh.walk({-10, 0, 0}, {1, 0, 0}, bound, [&](std::size_t) { ++visited; });
    EXPECT_EQ(visited, 0u);
    // Unbounded from far away, along a diagonal through everything: the
    // walk reaches some leaves and never repeats a triangle.
    std::vector<int> walked(triangles.size(), 0);
    const double open = 1e9;
    bvh.walk({-10, -10, -10}, {1, 1, 1}, open, [&](std::size_t i) {
        ++walked[static_cast<std::size_t>(bvh.getTriangle(i).payload)];
    });
    EXPECT_LE(*std::max_element(walked.begin(), walked.end()), 1);
}

} // namespace
