// Rays against the micro-triangles of a Loop surface: a wavy grid mesh of
// 968 control triangles, fitted, refined four times (17 points per patch
// edge, 256 micro-triangles per control triangle, about 2.5 10^5 in all),
// made into patches and their primitives and filed into the render scene;
// 10^6 primary rays (a 1000 x 1000 view) and 10^6 random secondary rays
// through the scene's nearest hit, at 1 thread and at all threads. With
// Embree (scripts/install-bench-peers.sh) the same micro-triangles, taken
// from the refined grids, go through rtcIntersect1 with the same rays.

#include "bench/bench_grid_mesh.h"
#include "bench_render_rays.h"
#include "bench_busy_cores.h"
#include "bench_thread_count.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "render/primitives/QxRenderCameraValues.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "subdivision/QxLoopSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int loopRaysCount = 1000000;
constexpr int loopRaysSide = 23; // 2 (23 - 1)^2 = 968 control triangles
constexpr int loopRaysSteps = 4;

QxCamera loopRaysCamera() {
    QxCamera camera;
    camera.setViewportSize(1000, 1000);
    camera.setViewRangeBySphere({0, 0, 0}, 1.2, true);
    camera.setEyePointAndDirection({2.0, -2.2, 1.6}, {-2.0, 2.2, -1.6}, {0, 0, 1});
    camera.setViewportSize(1000, 1000);
    return camera;
}

// The scene and everything its primitives point into. Made once and never
// destroyed: the primitives refer to the patches, the patches to the figure.
struct LoopRaysScene {
    QxMaterial material{u"bench"};
    QxTriangleMeshFigure figure;
    std::vector<std::unique_ptr<QxLoopSurfacePatch>> patches;
    std::vector<QxRayPrimitivePtr> primitives;
    QxRenderScene scene;
    // The micro-triangles for Embree: three float corners each.
    std::vector<float> vertices;
};

const LoopRaysScene& loopRaysScene() {
    static const LoopRaysScene* made = [] {
        auto* s = new LoopRaysScene();
        const int n = loopRaysSide;
        s->figure.setShape(benchGrid(n, [](int i, int j) {
                               const double x = -1.0 + 2.0 * i / (n - 1);
                               const double y = -1.0 + 2.0 * j / (n - 1);
                               return Qx3DPoint(x, y, 0.2 * std::sin(5 * x) * std::cos(4 * y));
                           }).makeShape());
        s->figure.setMaterial(&s->material);
        s->figure.smoothShading = true;

        QxLoopSurface surface(s->figure);
        for (int k = 0; k < loopRaysSteps; ++k)
            surface.refine();
        std::vector<Qx3DTriangle> triangles;
        surface.getTriangles(triangles);
        for (const Qx3DTriangle& t : triangles)
            for (int k = 0; k < 3; ++k) {
                Qx3DPoint p;
                t.getVertex(p, k);
                s->vertices.insert(s->vertices.end(), {static_cast<float>(p.x),
                                                       static_cast<float>(p.y),
                                                       static_cast<float>(p.z)});
            }
        surface.makePatches(s->patches);
        for (const auto& patch : s->patches)
            makeLoopSurfacePrimitives(s->primitives, *patch);
        std::vector<QxRayPrimitive*> list;
        list.reserve(s->primitives.size());
        for (const QxRayPrimitivePtr& p : s->primitives)
            list.push_back(p.get());
        s->scene.computeBounds(list);
        s->scene.build(makeRenderCameraValues(loopRaysCamera()), false);
        return s;
    }();
    return *made;
}

const std::vector<BenchRay>& loopRays(int mode) {
    static const auto* primary =
        new std::vector<BenchRay>(primaryRays(loopRaysCamera(), 1000, 1000));
    static const auto* secondary = new std::vector<BenchRay>(secondaryRays(loopRaysCount));
    return mode == 0 ? *primary : *secondary;
}

// rays (0 primary, 1 secondary), threads.
void BM_LoopMicroTriangleRays(benchmark::State& state) {
    const LoopRaysScene& s = loopRaysScene();
    const std::vector<BenchRay>& rays = loopRays(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    timeRayHits(state, rays, [&](const BenchRay& r) {
        Qx3DPoint point, shading, geometric;
        QxSurfaceSample sample;
        QxMaterial* material = nullptr;
        std::unique_ptr<QxHitContext> context;
        return s.scene.findNearestHit(r.origin, r.direction, 0, point, shading, geometric, sample,
                                      material, context) != nullptr;
    });
    state.counters["triangleHierarchy"] = static_cast<double>(s.primitives.size());
}
BENCHMARK(BM_LoopMicroTriangleRays)
    ->ArgsProduct({{0, 1}, threadCounts()})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KM_BENCH_WITH_EMBREE

RTCScene loopRaysEmbreeScene() {
    static RTCScene made = [] {
        const LoopRaysScene& s = loopRaysScene();
        RTCDevice device = embreeDevice();
        RTCScene rtc = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        const std::size_t corners = s.vertices.size() / 3;
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), corners));
        std::copy(s.vertices.begin(), s.vertices.end(), vertices);
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned),
            corners / 3));
        for (std::size_t i = 0; i < corners; ++i)
            indices[i] = static_cast<unsigned>(i);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(rtc, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(rtc);
        return rtc;
    }();
    return made;
}

void BM_EmbreeLoopMicroTriangleRays(benchmark::State& state) {
    RTCScene rtc = loopRaysEmbreeScene();
    const std::vector<BenchRay>& rays = loopRays(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    timeRayHits(state, rays, [&](const BenchRay& r) { return embreeNearestHit(rtc, r); });
}
BENCHMARK(BM_EmbreeLoopMicroTriangleRays)
    ->ArgsProduct({{0, 1}, threadCounts()})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
