// The ray-tracing acceleration structures: the render scene's primitive box
// hierarchy's build on 10^4 to 10^6 triangles (tessellated sphere, random
// soup), 640 x 480 primary rays through the screen grid, the same rays and
// random secondary rays through findNearestHit (the bench's own plain
// triangles go through the box hierarchy; the soup as the tracer's triangle
// figures through the triangle hierarchy), and shadow segments through the
// scene's own shadow query (traceShadowRay, the call a render makes for each
// shadow segment: both hierarchies, every triangle opaque), at 1 thread and
// at all threads; candidates tested per ray as a counter. With
// Embree installed (scripts/install-bench-peers.sh) the same triangles go
// through its scene commit and the same rays through rtcIntersect1 /
// rtcOccluded1. The scene's triangle hierarchy (QxTriangleBvh, which
// holds the triangles of meshes, subdivision surfaces and Loop patches) is
// built over the same triangles and walked by the same rays: nearest hit and
// occlusion, beside Embree's commit and queries.

#include "bench_busy_cores.h"
#include "bench_render_rays.h"
#include "bench_thread_count.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRayTriangle.h"
#include "render/accel/QxTriangleBvh.h"
#include "render/accel/QxPrimitiveBoxHierarchy.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "figures/materials/QxMaterial.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/support/render_fixtures/fixture_scenes.h"
#include "tests/support/render_fixtures/fixture_triangle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

thread_local std::int64_t candidatesTested = 0;

// A flat triangle as lean as the tracer's own: the intersect test only (no
// sample written), each call counted; opaque to shadow segments, as a
// triangle of an opaque material is.
class BenchTriangle : public FixtureTriangle {
public:
    using FixtureTriangle::FixtureTriangle;
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override {
        ++candidatesTested;
        double u = 0.0, v = 0.0;
        if (!(crossesPlane(query.origin, query.segment, crossing.t, u, v) && crossing.t <= 1.0 &&
              u >= 0.0 && v >= 0.0 && u + v <= 1.0))
            return false;
        crossing.transmission[0] = crossing.transmission[1] = crossing.transmission[2] = 0.0;
        return true;
    }
    bool stopsLightAtEveryCrossing() const override { return true; }
    bool intersect(const QxRay& ray, QxRayHit& hit) const override {
        ++candidatesTested;
        if (!hitsInside(ray.origin, ray.direction, hit.t)) {
            return false;
        }
        hit.geometricNormal = unitNormal();
        hit.shadingNormal = hit.geometricNormal;
        hit.material = nullptr;
        return true;
    }
};

struct BenchScene {
    std::vector<std::unique_ptr<BenchTriangle>> triangles;
    // Kind 2: the tracer's own triangle figures and their primitives.
    std::vector<std::unique_ptr<QxTriangleFigure>> figures;
    std::vector<std::unique_ptr<QxTriangleRayPrimitive>> figurePrimitives;
    std::vector<QxRayPrimitive*> list;
};

// The one material of the triangle figures, with its render sample made.
QxMaterial& benchFigureMaterial() {
    static QxMaterial material;
    static const QxSurfaceSample sample = makeSurfaceSample(material);
    material.setRenderSample(&sample);
    return material;
}

// kind 0: a tessellated unit sphere; 1: a random soup in [-1, 1]^3; 2: the
// soup's triangles as triangle figures (QxTriangleRayPrimitive, which the
// render scene files in its triangle hierarchy; candidates are not counted).
const BenchScene& benchScene(int kind, int count) {
    // Made before the cache, so that it outlives the figures.
    static QxMaterial& material = benchFigureMaterial();
    static std::map<std::pair<int, int>, BenchScene> cache;
    BenchScene& scene = cache[{kind, count}];
    if (!scene.list.empty()) {
        return scene;
    }
    if (kind == 2) {
        for (const auto& t : benchScene(1, count).triangles) {
            scene.figures.push_back(
                std::make_unique<QxTriangleFigure>(Qx3DTriangle(t->a_, t->b_, t->c_), &material));
            scene.figurePrimitives.push_back(
                std::make_unique<QxTriangleRayPrimitive>(*scene.figures.back()));
            scene.list.push_back(scene.figurePrimitives.back().get());
        }
        return scene;
    }
    auto add = [&](const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
        scene.triangles.push_back(std::make_unique<BenchTriangle>(a, b, c));
        scene.list.push_back(scene.triangles.back().get());
    };
    if (kind == 0) {
        forEachUnitSphereTriangle(count, [&](int, int, const Qx3DPoint& a, const Qx3DPoint& b,
                                             const Qx3DPoint& c) { add(a, b, c); });
    } else {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> position(-1.0, 1.0);
        const double size = 2.0 / std::cbrt(static_cast<double>(count));
        std::uniform_real_distribution<double> offset(-size, size);
        for (int i = 0; i < count; ++i) {
            const Qx3DPoint c(position(random), position(random), position(random));
            add(c + Qx3DPoint(offset(random), offset(random), offset(random)),
                c + Qx3DPoint(offset(random), offset(random), offset(random)),
                c + Qx3DPoint(offset(random), offset(random), offset(random)));
        }
    }
    return scene;
}

QxCamera benchCamera() {
    QxCamera camera;
    camera.setViewportSize(640, 480);
    camera.setViewRangeBySphere({0, 0, 0}, 1.2, true);
    camera.setEyePointAndDirection({2.0, -2.2, 1.6}, {-2.0, 2.2, -1.6}, {0, 0, 1});
    camera.setViewportSize(640, 480);
    return camera;
}

void setCounters(benchmark::State& state, std::int64_t rays, std::int64_t candidates) {
    state.SetItemsProcessed(state.iterations() * rays);
    const double total = static_cast<double>(state.iterations() * rays);
    state.counters["candidates/ray"] = static_cast<double>(candidates) / total;
}

constexpr int rayScene = 100000;

// The render scene's hierarchy of primitive boxes over the same triangles
// (as the scene files a primitive outside the triangle hierarchy), at 1
// thread and at all threads.
void BM_PrimitiveBoxBuild(benchmark::State& state) {
    const BenchScene& scene =
        benchScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const ThreadCount threads(static_cast<int>(state.range(2)));
    std::vector<QxPrimitiveBoxHierarchy::Item> items(scene.list.size());
    for (auto _ : state) {
        QxParallelFor::blocks(scene.list.size(), true, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                double* b = items[i].box;
                scene.list[i]->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
                items[i].index = static_cast<std::int32_t>(i);
            }
        });
        const QxPrimitiveBoxHierarchy boxes(items, 5e-5);
        benchmark::DoNotOptimize(boxes.getCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.list.size()));
}
BENCHMARK(BM_PrimitiveBoxBuild)
    ->ArgsProduct({{0, 1}, {10000, 100000, 1000000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

const QxRenderScene& builtScene(int kind) {
    static std::map<int, std::unique_ptr<QxRenderScene>> scenes;
    auto& scene = scenes[kind];
    if (!scene) {
        scene = std::make_unique<QxRenderScene>();
        scene->computeBounds(benchScene(kind, rayScene).list);
        scene->build(makeRenderCameraValues(benchCamera()), true);
    }
    return *scene;
}

// mode 0: primary rays through the screen grid; 1: the same rays through
// findNearestHit; 2: random secondary rays; 3: shadow segments to a light
// through traceShadowRay (what a render runs for each shadow segment; the
// scene's triangles are all opaque, so it ends at the first crossing found).
void BM_RenderSceneRays(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const ThreadCount threads(static_cast<int>(state.range(2)));
    const QxRenderScene& scene = builtScene(kind);
    static const std::vector<BenchRay> primary = primaryRays(benchCamera());
    static const std::vector<BenchRay> secondary = secondaryRays(640 * 480);
    const std::vector<BenchRay>& rays = mode == 2 || mode == 3 ? secondary : primary;
    const Qx3DPoint light(3.0, -1.0, 4.0);
    std::int64_t candidates = 0;
    for (auto _ : state) {
        std::int64_t hits = 0;
        {
            const int pieces = teamPieces();
            std::vector<decltype(hits)> hitsParts(static_cast<std::size_t>(pieces));
            std::vector<decltype(candidates)> candidatesParts(static_cast<std::size_t>(pieces));
            QxParallelFor::shares(pieces, static_cast<std::size_t>(rays.size()),
                                  [&](int piece, std::size_t first, std::size_t last) {
                decltype(hits) pieceHits{};
                decltype(candidates) pieceCandidates{};
                for (std::size_t i = first; i < last; ++i) {
                    candidatesTested = 0;
                    Qx3DPoint origin, direction, point, shading, geometric;
                    QxSurfaceSample sample;
                    QxMaterial* material = nullptr;
                    std::unique_ptr<QxHitContext> context;
                    const QxRayPrimitive* hit = nullptr;
                    if (mode == 0) {
                        hit = scene.findPrimaryHit(static_cast<double>(i % 640) + 0.5,
                                                   static_cast<double>(i / 640) + 0.5, origin, direction,
                                                   point, shading, geometric, sample, material, context);
                    } else if (mode != 3) {
                        hit = scene.findNearestHit(rays[i].origin, rays[i].direction, 0, point, shading,
                                                   geometric, sample, material, context);
                    } else {
                        // The scene's shadow query, as a render asks it for
                        // a segment to a point light.
                        const Qx3DPoint segment = light - rays[i].origin;
                        const float colour[3] = {1, 1, 1};
                        double transmission[3];
                        const bool lit = scene.traceShadowRay(segment, transmission, rays[i].origin,
                                                              segment.normalized(), colour, false);
                        pieceHits += lit ? 0 : 1;
                    }
                    pieceHits += hit != nullptr ? 1 : 0;
                    pieceCandidates += candidatesTested;
                }
                hitsParts[static_cast<std::size_t>(piece)] = pieceHits;
                candidatesParts[static_cast<std::size_t>(piece)] = pieceCandidates;
            });
            for (const auto& part : hitsParts)
                hits += part;
            for (const auto& part : candidatesParts)
                candidates += part;
        }
        benchmark::DoNotOptimize(hits);
    }
    setCounters(state, static_cast<std::int64_t>(rays.size()), candidates);
}
BENCHMARK(BM_RenderSceneRays)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::vector<QxTriangleBvh::Triangle> hierarchyTriangles(const BenchScene& scene) {
    std::vector<QxTriangleBvh::Triangle> out(scene.triangles.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const BenchTriangle& t = *scene.triangles[i];
        const Qx3DPoint* p[3] = {&t.a_, &t.b_, &t.c_};
        for (int k = 0; k < 3; ++k) {
            out[i].corners[3 * k] = static_cast<float>(p[k]->x);
            out[i].corners[3 * k + 1] = static_cast<float>(p[k]->y);
            out[i].corners[3 * k + 2] = static_cast<float>(p[k]->z);
        }
        out[i].payload = static_cast<std::int32_t>(i);
    }
    return out;
}

// kind, triangle count, threads.
void BM_TriangleHierarchyBuild(benchmark::State& state) {
    const BenchScene& scene =
        benchScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<QxTriangleBvh::Triangle> triangles = hierarchyTriangles(scene);
    const ThreadCount threads(static_cast<int>(state.range(2)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        QxTriangleBvh bvh(triangles);
        benchmark::DoNotOptimize(bvh.getNodeCount());
        bytes = bvh.getByteCount();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(triangles.size()));
    state.counters["bytes/triangle"] =
        static_cast<double>(bytes) / static_cast<double>(triangles.size());
}
BENCHMARK(BM_TriangleHierarchyBuild)
    ->ArgsProduct({{0, 1}, {10000, 100000, 1000000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The bench triangle's own test on hierarchy triangle i.
bool hierarchyHit(const QxTriangleBvh& bvh, std::size_t i, const Qx3DPoint& origin,
                  const Qx3DPoint& direction, double& t) {
    Qx3DPoint c[3];
    bvh.getCorners(i, c);
    double u = 0.0, v = 0.0;
    return intersectRayTriangle(c[0], c[1], c[2], direction, origin, t, u, v) && u >= 0.0 &&
           v >= 0.0 && u + v <= 1.0;
}

// kind, mode (1 primary rays, 2 secondary rays, 3 shadow segments: as
// BM_RenderSceneRays and BM_EmbreeRays), threads.
void BM_TriangleHierarchyRays(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const ThreadCount threads(static_cast<int>(state.range(2)));
    static std::map<int, std::unique_ptr<QxTriangleBvh>> built;
    auto& bvh = built[kind];
    if (!bvh) {
        bvh = std::make_unique<QxTriangleBvh>(hierarchyTriangles(benchScene(kind, rayScene)));
    }
    static const std::vector<BenchRay> primary = primaryRays(benchCamera());
    static const std::vector<BenchRay> secondary = secondaryRays(640 * 480);
    const std::vector<BenchRay>& rays = mode == 2 || mode == 3 ? secondary : primary;
    const Qx3DPoint light(3.0, -1.0, 4.0);
    for (auto _ : state) {
        std::int64_t hits = 0;
        hits += countRayHits(rays, [&](const BenchRay& r) {
            if (mode == 3) {
                const Qx3DPoint s = light - r.origin;
                const double bound = 1.0;
                return bvh->search(r.origin, s, bound,
                                    [&](std::size_t k) {
                                        double t = 0.0;
                                        return hierarchyHit(*bvh, k, r.origin, s, t) && t <= 1.0;
                                    });
            }
            double best = 1e30;
            bvh->walk(r.origin, r.direction, best, [&](std::size_t k) {
                double t = 0.0;
                if (hierarchyHit(*bvh, k, r.origin, r.direction, t) && t >= 5e-5 && t < best)
                    best = t;
            });
            return best < 1e30;
        });
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rays.size()));
}
BENCHMARK(BM_TriangleHierarchyRays)
    ->ArgsProduct({{0, 1}, {1, 2, 3}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The tracer's shadow segments through the triangle hierarchy: its walk in
// order of t, each crossing ending the segment as an opaque triangle does
// (the peer: BM_EmbreeRays/kind/3, rtcOccluded1). kind, threads.
void BM_TriangleHierarchyShadowsInOrder(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    static std::map<int, std::unique_ptr<QxTriangleBvh>> built;
    auto& bvh = built[kind];
    if (!bvh) {
        bvh = std::make_unique<QxTriangleBvh>(hierarchyTriangles(benchScene(kind, rayScene)));
    }
    static const std::vector<BenchRay> rays = secondaryRays(640 * 480);
    const Qx3DPoint light(3.0, -1.0, 4.0);
    for (auto _ : state) {
        std::int64_t hits = 0;
        hits += countRayHits(rays, [&](const BenchRay& r) {
            const Qx3DPoint s = light - r.origin;
            thread_local std::vector<QxTriangleBvh::OrderedHit> pending;
            return !bvh->walkInOrder(
                r.origin, s, 1.0, pending,
                [&](std::size_t k, double& t) {
                    return hierarchyHit(*bvh, k, r.origin, s, t) && t <= 1.0;
                },
                [](double, std::int32_t) { return false; });
        });
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rays.size()));
}
BENCHMARK(BM_TriangleHierarchyShadowsInOrder)
    ->ArgsProduct({{0, 1}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KM_BENCH_WITH_EMBREE

RTCScene embreeScene(const BenchScene& scene) {
    RTCScene rtc = rtcNewScene(embreeDevice());
    RTCGeometry geometry = rtcNewGeometry(embreeDevice(), RTC_GEOMETRY_TYPE_TRIANGLE);
    const std::size_t n = scene.triangles.size();
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * n));
    auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), n));
    for (std::size_t i = 0; i < n; ++i) {
        const BenchTriangle& t = *scene.triangles[i];
        const Qx3DPoint* p[3] = {&t.a_, &t.b_, &t.c_};
        for (int k = 0; k < 3; ++k) {
            vertices[9 * i + 3 * k] = static_cast<float>(p[k]->x);
            vertices[9 * i + 3 * k + 1] = static_cast<float>(p[k]->y);
            vertices[9 * i + 3 * k + 2] = static_cast<float>(p[k]->z);
            indices[3 * i + k] = static_cast<unsigned>(3 * i + k);
        }
    }
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(rtc, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(rtc);
    return rtc;
}

void BM_EmbreeCommit(benchmark::State& state) {
    const BenchScene& scene =
        benchScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        RTCScene rtc = embreeScene(scene);
        rtcReleaseScene(rtc);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.list.size()));
}
BENCHMARK(BM_EmbreeCommit)
    ->ArgsProduct({{0, 1}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

void BM_EmbreeRays(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const ThreadCount threads(static_cast<int>(state.range(2)));
    static std::map<int, RTCScene> scenes;
    if (scenes.count(kind) == 0) {
        scenes[kind] = embreeScene(benchScene(kind, rayScene));
    }
    RTCScene rtc = scenes[kind];
    static const std::vector<BenchRay> primary = primaryRays(benchCamera());
    static const std::vector<BenchRay> secondary = secondaryRays(640 * 480);
    const std::vector<BenchRay>& rays = mode == 2 || mode == 3 ? secondary : primary;
    const Qx3DPoint light(3.0, -1.0, 4.0);
    for (auto _ : state) {
        std::int64_t hits = 0;
        hits += countRayHits(rays, [&](const BenchRay& r) {
            if (mode == 3) {
                RTCIntersectContext context;
                rtcInitIntersectContext(&context);
                const Qx3DPoint s = light - r.origin;
                RTCRay ray{};
                ray.org_x = static_cast<float>(r.origin.x);
                ray.org_y = static_cast<float>(r.origin.y);
                ray.org_z = static_cast<float>(r.origin.z);
                ray.dir_x = static_cast<float>(s.x);
                ray.dir_y = static_cast<float>(s.y);
                ray.dir_z = static_cast<float>(s.z);
                ray.tnear = 0.0f;
                ray.tfar = 1.0f;
                ray.mask = 0xffffffffu;
                rtcOccluded1(rtc, &context, &ray);
                return ray.tfar < 0.0f;
            }
            return embreeNearestHit(rtc, r);
        });
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rays.size()));
}
BENCHMARK(BM_EmbreeRays)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
