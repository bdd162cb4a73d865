// The render scene files triangle figures (QxTriangleRayPrimitive) in its
// triangle hierarchy. A plain one's full hit (no texture, no cross-material
// entry) is made from its hierarchy record after the walk instead of asking
// its primitive: it must be the primitive's own intersect bit for bit, for
// rays through the triangle's inside, its edges and corners, nearly along its
// plane, and for materials with a render sample, without one and none at
// all. And the scene's nearest hits over a soup of such figures (plain ones,
// transparent ones on the last ray level and ones whose cross-material entry
// always reports a hole) carry the winning primitive's own normals, material
// and sample, and allocate nothing. A candidate's test is the primitive's
// long-double test to the bit, its t and its answer against a bound.

#include "geometry/QxRayTriangle.h"
#include "figures/materials/QxMaterial.h"
#include "mesh/QxTriangleFigure.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/hard_triangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const Qx3DPoint& a, const Qx3DPoint& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

bool sameSample(const QxSurfaceSample& a, const QxSurfaceSample& b) {
    return std::memcmp(a.ambient, b.ambient, sizeof a.ambient) == 0 &&
           std::memcmp(a.diffuse, b.diffuse, sizeof a.diffuse) == 0 &&
           std::memcmp(a.specular, b.specular, sizeof a.specular) == 0 &&
           std::memcmp(a.reflectionColor, b.reflectionColor, sizeof a.reflectionColor) == 0 &&
           sameBits(a.shininess, b.shininess) && sameBits(a.opacity, b.opacity) &&
           sameBits(a.reflectance, b.reflectance) &&
           sameBits(a.refractiveIndex, b.refractiveIndex) && sameBits(a.roughness, b.roughness) &&
           a.castsShadow == b.castsShadow && a.material == b.material &&
           std::memcmp(a.getEmissionColor(), b.getEmissionColor(), 3 * sizeof(float)) == 0 &&
           sameBits(a.getEmissionPower(), b.getEmissionPower()) && a.emits() == b.emits();
}

// The hierarchy's completion of hierarchy triangle i's hit, after its test
// gave `crossing`, is the primitive's own full hit `own` bit for bit.
void expectCompletedAsOwn(const QxTriangleHierarchy& triangles, std::size_t i,
                          const qx_ray_triangle::Crossing& crossing, const QxRayHit& own,
                          const QxSurfaceSample& ownSample) {
    QxSurfaceSample completed;
    Qx3DPoint shading, geometric;
    QxMaterial* material = nullptr;
    triangles.completePlainHit(i, crossing, shading, geometric, completed, material);
    EXPECT_TRUE(sameBits(shading, own.shadingNormal));
    EXPECT_TRUE(sameBits(geometric, own.geometricNormal));
    EXPECT_EQ(material, own.material);
    EXPECT_TRUE(sameSample(completed, ownSample));
}

struct FigureSoup {
    void add(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c, QxMaterial* material) {
        figures.push_back(std::make_unique<QxTriangleFigure>(Qx3DTriangle(a, b, c), material));
        primitives.push_back(std::make_unique<QxTriangleRayPrimitive>(*figures.back()));
        list.push_back(primitives.back().get());
    }
    const Qx3DTriangle& triangle(std::size_t j) const { return figures[j]->getTriangle(); }

    std::vector<std::unique_ptr<QxTriangleFigure>> figures;
    std::vector<std::unique_ptr<QxTriangleRayPrimitive>> primitives;
    std::vector<QxRayPrimitive*> list;
};

// count triangles in [-1, 1]^3: small, large, tiny and sliver-thin ones, the
// materials taken in turn.
void makeFigureSoup(FigureSoup& soup, int count, const std::vector<QxMaterial*>& materials,
                    std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < count; ++i) {
        const Qx3DPoint at(unit(random), unit(random), unit(random));
        const double size = i % 4 == 0 ? 1e-3 : i % 4 == 1 ? 0.6 : 0.15;
        const Qx3DPoint a = at + Qx3DPoint(unit(random), unit(random), unit(random)) * size;
        const Qx3DPoint b = i % 4 == 3
                                ? at + (a - at) * 0.5 + Qx3DPoint(0, 0, 1e-4)
                                : at + Qx3DPoint(unit(random), unit(random), unit(random)) * size;
        soup.add(at, a, b, materials[static_cast<std::size_t>(i) % materials.size()]);
    }
}

} // namespace

TEST(FigureTriangleHierarchyRecords, PlainFiguresFullHitsAreThePrimitivesBitForBit) {
    RenderTestMaterial sampled(0x00a06040u);
    // A material without a render sample: its sample is made at the hit.
    QxMaterial unsampled;
    unsampled.setDiffuse(0x00305070u);
    unsampled.setOpacity(0.7f);
    std::mt19937 random(613u);
    FigureSoup soup;
    makeFigureSoup(soup, 400, {&sampled.material, &unsampled, nullptr}, random);
    QxRenderScene scene;
    scene.computeBounds(soup.list);
    scene.build(renderSceneTestPlainCamera(), false);
    const QxTriangleHierarchy& triangles = scene.getTriangleHierarchy();
    const QxTriangleBvh& bvh = triangles.getBvh();
    ASSERT_EQ(triangles.getCount(), soup.list.size());

    std::uniform_real_distribution<double> unit(-1.0, 1.0), share(0.0, 1.0);
    int completed = 0, grazing = 0, besideHits = 0;
    for (std::size_t i = 0; i < bvh.getSlotCount(); ++i) {
        if (!bvh.holds(i))
            continue;
        const auto j = static_cast<std::size_t>(bvh.getPayload(i));
        ASSERT_TRUE(triangles.acceptsOnGeometry(i, false)) << "triangle " << j;
        const Qx3DTriangle& t = soup.triangle(j);
        const Qx3DPoint v[3] = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
        const Qx3DPoint normal = t.getNormal().normalized();
        for (int kind = 0; kind < 6; ++kind) {
            // Aimed at the inside, an edge's point, a corner, just beside an
            // edge, and along the plane (grazing it from beside).
            const double s = share(random);
            Qx3DPoint target;
            if (kind == 0)
                target = v[0] * 0.5 + v[1] * 0.3 + v[2] * 0.2;
            else if (kind == 1)
                target = v[1] + (v[2] - v[1]) * s;
            else if (kind == 2)
                target = v[static_cast<std::size_t>(i % 3)];
            else if (kind == 3) // beside one of the three edges, within or past its tolerance
                target = v[(i + 1) % 3] + (v[(i + 2) % 3] - v[(i + 1) % 3]) * s +
                         (v[(i + 1) % 3] - v[i % 3]) * (i % 2 == 0 ? 1e-6 : 1e-3);
            else
                target = v[0] * (1.0 - s) + v[2] * s;
            Qx3DPoint origin = target + Qx3DPoint(unit(random), unit(random), unit(random));
            if (kind == 5) // in the plane, through the triangle
                origin = target + (v[1] - v[0]) * 1.5;
            else if (kind == 4) // a hair off the plane
                origin = target + (v[1] - v[0]) * 1.5 + normal * (1e-9 * unit(random));
            const Qx3DPoint direction = (target - origin) * (1.0 + share(random));
            SCOPED_TRACE(testing::Message() << "triangle " << j << " ray kind " << kind);
            const QxRay ray{origin, direction};
            QxSurfaceSample ownSample;
            QxRayHit own(ownSample);
            const bool hit = soup.list[j]->intersect(ray, own);
            double walkT = 0.0;
            qx_ray_triangle::Crossing crossing;
            ASSERT_EQ(triangles.hitsTriangle(i, origin, direction, walkT, &crossing), hit);
            grazing += kind >= 3 ? 1 : 0;
            if (!hit)
                continue;
            besideHits += kind == 3 ? 1 : 0;
            ASSERT_TRUE(sameBits(walkT, own.t));
            expectCompletedAsOwn(triangles, i, crossing, own, ownSample);
            ++completed;
        }
    }
    EXPECT_GT(completed, 1000);
    EXPECT_GT(grazing, 1000);
    EXPECT_GT(besideHits, 50);
}

// A candidate's test reads its corners from its packet's floats and the
// counts of granules its lean record keeps; corners that do not come back to
// the bit that way (a float of 0, a float below the normal range) are read
// from the full record. Either way the test and the full hit must be the
// primitive's own, bit for bit.
TEST(FigureTriangleHierarchyRecords, CornersOfEveryMagnitudeTestAsTheirPrimitives) {
    struct CornerCase {
        const char* name;
        Qx3DPoint a, b, c;
        // How far the rays start from the triangle (0: as far as it is
        // wide).
        double spread = 0.0;
    };
    const double e = 0x1p-53;
    const CornerCase cases[] = {
        {"floats exactly", {0.5, 0.25, -0.75}, {-0.5, 0.125, 0.375}, {0.25, -0.625, 0.5}},
        {"just below powers of two (floats rounding up)",
         {1.0 - e, -(0.5 - 0x1p-40), 0.25 - 0x1p-45},
         {-(1.0 - 0x1p-30), 0.5 - e, -(2.0 - 2.0 * e)},
         {0.125 - 0x1p-60, -(1.0 - 0x1p-25), 1.0 - 0x1p-27}},
        {"zeros and floats of 0", {0.0, 0.3, 1e-50}, {0.5, -1e-46, 0.1}, {1e-300, 0.6, -0.2}},
        {"below the floats' normal range", {1e-40, 0.3, 0.2}, {0.5, -3e-39, 0.1},
         {0.2, 0.6, 7e-42}},
        // Nearly in the plane x = 0, met by rays as short as the corners' x
        // (t near 1, and its bits on every bit of those x).
        {"x below the floats' normal range", {1e-41, 0.3, 0.2}, {3e-41, -0.4, 0.1},
         {-2e-41, 0.2, -0.5}, 1e-40},
        {"x floats of 0", {1e-50, 0.3, 0.2}, {3e-50, -0.4, 0.1}, {-2e-50, 0.2, -0.5}, 1e-49},
        {"far out", {1e6 + 0.1, 2e6 - 0.3, -1e6}, {1e6 + 0.7, 2e6 + 0.2, -1e6 + 0.4},
         {1e6 - 0.2, 2e6 + 0.5, -1e6 + 0.9}},
        {"large", {3e30, -1e30, 2e30}, {-2e30, 3e30, 1e30}, {1e30, 2e30, -3e30}},
    };
    RenderTestMaterial sampled(0x00608040u);
    std::mt19937 random(907u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), share(0.05, 0.9);
    for (const CornerCase& corners : cases) {
        SCOPED_TRACE(corners.name);
        FigureSoup soup;
        soup.add(corners.a, corners.b, corners.c, &sampled.material);
        QxRenderScene scene;
        scene.computeBounds(soup.list);
        scene.build(renderSceneTestPlainCamera(), false);
        const QxTriangleHierarchy& triangles = scene.getTriangleHierarchy();
        const QxTriangleBvh& bvh = triangles.getBvh();
        ASSERT_EQ(triangles.getCount(), 1u);
        std::size_t i = 0;
        while (!bvh.holds(i))
            ++i;
        const Qx3DPoint v[3] = {corners.a, corners.b, corners.c};
        const double reach = corners.spread != 0.0 ? corners.spread
                                                   : (corners.b - corners.a).length() +
                                                         (corners.c - corners.a).length();
        int hits = 0;
        for (int ray = 0; ray < 60; ++ray) {
            const double s = share(random), r = share(random) * (1.0 - s);
            const Qx3DPoint target = ray % 10 == 9 ? v[ray % 3]
                                                   : v[0] + (v[1] - v[0]) * s + (v[2] - v[0]) * r;
            const Qx3DPoint origin =
                target + Qx3DPoint(unit(random), unit(random), unit(random)) * reach;
            const Qx3DPoint direction = target - origin;
            SCOPED_TRACE(testing::Message() << "ray " << ray);
            const QxRay query{origin, direction};
            QxSurfaceSample ownSample;
            QxRayHit own(ownSample);
            const bool hit = soup.list[0]->intersect(query, own);
            double walkT = 0.0;
            qx_ray_triangle::Crossing crossing;
            ASSERT_EQ(triangles.hitsTriangle(i, origin, direction, walkT, &crossing), hit);
            if (!hit)
                continue;
            ++hits;
            ASSERT_TRUE(sameBits(walkT, own.t));
            EXPECT_EQ(triangles.crossesSegment(i, origin, direction), own.t <= 1.0);
            expectCompletedAsOwn(triangles, i, crossing, own, ownSample);
        }
        EXPECT_GT(hits, 40);
    }
}

TEST(FigureTriangleHierarchyScene, NearestHitsCarryTheWinnersOwnFullHit) {
    RenderTestMaterial plain(0x00a0a0a0u);
    RenderTestMaterial clear(0x00406080u);
    clear.material.setOpacity(0.3f);
    clear.refresh();
    RenderTestMaterial holes(0x00804020u);
    addRenderHoleBinding(holes, 1 << 30);
    std::mt19937 random(1709u);
    FigureSoup soup;
    makeFigureSoup(soup, 1500,
                   {&plain.material, &plain.material, &clear.material, &holes.material, nullptr},
                   random);
    QxRenderScene scene;
    scene.computeBounds(soup.list);
    scene.build(renderSceneTestPlainCamera(), false);
    ASSERT_EQ(scene.getTriangleHierarchy().getCount(), soup.list.size());
    ASSERT_EQ(scene.getTracedMaxRayLevel(), 1);

    std::uniform_real_distribution<double> inside(-1.3, 1.3), axis(-1.0, 1.0);
    std::uniform_int_distribution<std::size_t> pick(0, soup.list.size() - 1);
    int hits = 0, passedBy = 0;
    std::vector<std::pair<Qx3DPoint, Qx3DPoint>> rays;
    for (int ray = 0; ray < 1200; ++ray) {
        const Qx3DPoint origin(inside(random), inside(random), inside(random));
        Qx3DPoint direction(axis(random), axis(random), axis(random));
        if (ray % 3 == 0) // at a corner, where a triangle's edges meet
            direction = soup.triangle(pick(random)).getVertex1() - origin;
        else if (ray % 3 == 1)
            direction.z = 0.0;
        if (!(direction.length() > 1e-3))
            continue;
        direction.normalize();
        rays.push_back({origin, direction});
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "ray " << ray << " level " << level);
            const RenderSceneTestFullHit nearest =
                renderSceneTestFullNearest(scene, origin, direction, level);
            const QxRayPrimitive* found = nearest.primitive;
            std::vector<double> ts;
            const double best =
                renderSceneTestEveryNearest(soup.list, origin, direction, level, ts);
            // The primitives' smallest distance counts along the segment the
            // scene hands them (to the box exit).
            if (best < 1e-3)
                continue;
            // At a corner, which triangles are hit within their tolerance
            // may depend on the ray's length (the scene hands the primitives
            // the segment to its box exit): there only the full hit is
            // compared.
            const bool atCorner = ray % 3 == 0;
            if (found == nullptr) {
                EXPECT_TRUE(atCorner || best == 9999999999.0);
                continue;
            }
            // Normals, material and sample do not depend on the ray's length.
            QxSurfaceSample own;
            QxRayHit ownHit(own);
            if (!found->intersect({origin, direction}, ownHit)) {
                EXPECT_TRUE(atCorner);
                ++passedBy;
                continue;
            }
            ++hits;
            const auto at = static_cast<std::size_t>(
                std::find(soup.list.begin(), soup.list.end(), found) - soup.list.begin());
            ASSERT_LT(at, soup.list.size());
            if (!atCorner) {
                EXPECT_NEAR(ts[at], best, 1e-9 * (1.0 + best));
                EXPECT_NEAR((nearest.point - origin).length(), best, 1e-9 * (1.0 + best));
            }
            EXPECT_TRUE(sameBits(nearest.shading, ownHit.shadingNormal));
            EXPECT_TRUE(sameBits(nearest.geometric, ownHit.geometricNormal));
            EXPECT_EQ(nearest.material, ownHit.material);
            EXPECT_TRUE(sameSample(nearest.sample, own));
        }
    }
    EXPECT_GT(hits, 800);
    EXPECT_LT(passedBy, 40);
    // The rays allocate nothing (the hole entry's own record of its calls
    // has room beforehand).
    renderHoleCalls().clear();
    renderHoleCalls().reserve(std::size_t{1} << 16);
    ASSERT_TRUE(LargestAllocationProbe::available());
    int found = 0;
    {
        const LargestAllocationProbe probe;
        for (const auto& [origin, direction] : rays)
            if (renderSceneTestFullNearest(scene, origin, direction, found % 2).primitive)
                ++found;
        EXPECT_EQ(probe.largest(), 0u);
    }
    EXPECT_LT(renderHoleCalls().size(), std::size_t{1} << 16);
    EXPECT_GT(found, 700);
}

// A candidate's test (hitsOnlyFigure, hitsTriangle) is the primitive's
// long-double test (intersectRayTriangle on its corners P3, P1, P2, each
// weight within 5e-5 of [0, 1], their sum at most 1) to the bit: its
// answer, its t, and its answer against a bound at, just below and just
// above that t. Rays aimed at weights on their tolerances and at sums of 1,
// nearly along the plane at the test's parallel limit, at corners and
// edges, over triangles of every size and far from the origin.
TEST(FigureTriangleHierarchyRecords, CandidateTestsAreTheLongDoubleTestToTheBit) {
    RenderTestMaterial sampled(0x00406080u);
    std::mt19937 random(1931u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), share(0.0, 1.0);
    FigureSoup soup;
    const double scales[] = {1.0, 1e-3, 0.3, 1e-30, 1e30};
    const double offsets[] = {0.0, 0.0, 1e6, 0.0, 0.0};
    for (int i = 0; i < 300; ++i) {
        const HardTriangle t = hardTriangle(random, i, scales[i % 5], offsets[i % 5]);
        soup.add(t.at, t.a, t.b, &sampled.material);
    }
    QxRenderScene scene;
    scene.computeBounds(soup.list);
    scene.build(renderSceneTestPlainCamera(), false);
    const QxTriangleHierarchy& triangles = scene.getTriangleHierarchy();
    const QxTriangleBvh& bvh = triangles.getBvh();
    ASSERT_TRUE(triangles.onlyFigures());

    constexpr double low = -5e-5, high = 1.00005;
    const double weights[] = {low, high, 0.0, 1.0, 0.5, 0.3};
    int hits = 0, misses = 0, nearParallel = 0;
    for (std::size_t i = 0; i < bvh.getSlotCount(); ++i) {
        if (!bvh.holds(i))
            continue;
        const auto j = static_cast<std::size_t>(bvh.getPayload(i));
        const Qx3DTriangle& tri = soup.triangle(j);
        // As the primitive tests them.
        const Qx3DPoint p[3] = {tri.getVertex2(), tri.getVertex0(), tri.getVertex1()};
        const Qx3DPoint e1 = p[0] - p[1], e2 = p[0] - p[2];
        const Qx3DPoint normal = Qx3DPoint::cross(e1, e2).normalized();
        const double size = e1.length() + e2.length();
        for (int ray = 0; ray < 40; ++ray) {
            // Weights of P1 and P2 (u, v) picked near the limits, nudged by
            // a few units in their last place or by a hair more.
            double u = weights[static_cast<std::size_t>(ray) % 6];
            double v = ray % 3 == 0 ? 1.0 - u : weights[static_cast<std::size_t>(ray / 6) % 6];
            const double nudge = (ray % 4 == 0   ? 0x1p-50
                                  : ray % 4 == 1 ? 1e-12
                                                 : 0.0) *
                                 (share(random) < 0.5 ? -1.0 : 1.0);
            u += nudge;
            v -= ray % 5 == 0 ? nudge : 0.0;
            const Qx3DPoint target = p[0] + (p[1] - p[0]) * u + (p[2] - p[0]) * v;
            Qx3DPoint direction = hardDirection(random, normal, ray % 8 == 7);
            nearParallel += ray % 8 == 7 ? 1 : 0;
            direction = direction * (size * (0.5 + share(random)));
            const Qx3DPoint origin = target - direction * (ray % 9 == 0 ? -0.5 : 0.9);
            double ownT = 0.0, ownU = 0.0, ownV = 0.0;
            const bool own =
                intersectRayTriangle(p[0], p[1], p[2], direction, origin, ownT, ownU, ownV) &&
                !(ownU < low || ownU > high || ownV < low || ownV > high || ownU + ownV > 1.0);
            SCOPED_TRACE(testing::Message() << "triangle " << j << " ray " << ray);
            double t = 0.0;
            double v9[9];
            ASSERT_EQ(triangles.hitsOnlyFigure(i, origin, direction,
                                               std::numeric_limits<double>::infinity(), t, v9),
                      own);
            double walkT = 0.0;
            ASSERT_EQ(triangles.hitsTriangle(i, origin, direction, walkT), own);
            if (!own) {
                ++misses;
                continue;
            }
            ++hits;
            ASSERT_TRUE(sameBits(t, ownT));
            ASSERT_TRUE(sameBits(walkT, ownT));
            const double bounds[] = {ownT, std::nextafter(ownT, -1e300),
                                     std::nextafter(ownT, 1e300)};
            for (const double bound : bounds) {
                double boundedT = 0.0;
                EXPECT_EQ(triangles.hitsOnlyFigure(i, origin, direction, bound, boundedT, v9),
                          ownT <= bound);
            }
        }
    }
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 2000);
    EXPECT_GT(nearParallel, 1000);
}
