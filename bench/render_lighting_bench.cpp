// The shading half of the ray tracer: traceImageRay over 320 x 240 pixels of a
// 10^5-triangle scene (a tessellated sphere over a floor) with hard shadows
// from a point light, with an area light of precision 3, and with glossy
// mirrors and glass at max ray level 5, at 1 thread and at all threads; and
// traceShadowRay on random segments to a light. With Embree installed
// (scripts/install-bench-peers.sh) the same segments go through
// rtcOccluded1.

#include "bench_busy_cores.h"
#include "bench_thread_count.h"
#include "figures/basic/QxLightFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRayTriangle.h"
#include "geometry/QxSpatialHeap.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxRenderLight.h"
#include "render/primitives/QxShading.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/support/render_fixtures/fixture_scenes.h"
#include "tests/support/render_fixtures/fixture_triangle.h"

#include <benchmark/benchmark.h>

#ifdef KM_BENCH_WITH_EMBREE
#include <embree3/rtcore.h>
#endif

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A flat triangle with a surface sample of its own, shaded by the built-in
// shader and letting light through by its filter.
class LightingBenchTriangle : public FixtureTriangle {
public:
    // The base class is initialised before normal_, so unitNormal() can already use the corners.
    // The normal is computed once here and reused for every hit.
    LightingBenchTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                          const QxSurfaceSample& s)
        : FixtureTriangle(a, b, c, s), normal_(unitNormal()) {}
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override {
        double u = 0.0, v = 0.0;
        // crossesPlane must run first, since it fills u and v for the tests after it. Points
        // exactly on an edge (u = 0, v = 0 or u + v = 1) count as hits. crossing.t is handed over
        // directly, so it may have changed even when the result is false.
        if (!crossesPlane(query.origin, query.segment, crossing.t, u, v) || u < 0.0 || v < 0.0 ||
            u + v > 1.0) {
            return false;
        }
        // The stored normal is returned as it is, not turned towards the ray, so both sides of the
        // triangle report the same one.
        crossing.shadingNormal = crossing.geometricNormal = normal_;
        const QxSurfaceSample& look = getLook();
        crossing.refractiveIndex = look.refractiveIndex;
        // Opacity above 0.9999 counts as fully opaque and brings the transmission to zero. For the
        // glass below, opacity 0.3 gives clear = 0.7, and with diffuse 0.7 each channel is
        // multiplied by about 0.49.
        const double clear = look.opacity > 0.9999 ? 0.0 : 1.0 - look.opacity;
        for (int k = 0; k < 3; ++k) {
            // Multiplied into the value already there, so crossings of several triangles can
            // accumulate; the incoming transmission must therefore be initialised by the caller.
            crossing.transmission[k] *= look.diffuse[k] * clear;
        }
        return true;
    }
    bool intersect(const QxRay& ray, QxRayHit& hit) const override {
        if (!hitsInside(ray.origin, ray.direction, hit.t)) {
            return false;
        }
        // A flat triangle has no interpolated normal, so shading and geometric normals are the
        // same.
        hit.shadingNormal = hit.geometricNormal = normal_;
        hit.sample = getLook();
        hit.material = nullptr;
        return true;
    }
    void shade(double color[3], const Qx3DPoint&, const Qx3DPoint& normal,
               const QxShadeLights& lights, const Qx3DPoint&, const Qx3DPoint& rayDirection,
               const QxSurfaceSample& sample, const float ambientLight[3],
               const QxHitContext*) const override {
        // The hit point, the hit context and the other unnamed parameters are not used: the result
        // depends on the normal, the light arrays, the ray direction, the sample and the ambient
        // light.
        currentShadingFunction(color, normal, lights.vectors, lights.directions, lights.colors,
                               rayDirection, sample, ambientLight);
    }

private:
    Qx3DPoint normal_;
};

constexpr int lightingBenchWidth = 320;
constexpr int lightingBenchHeight = 240;
constexpr int lightingBenchTriangles = 100000;

// mode 0: hard shadows; 1: an area light of precision 3; 2: glossy mirrors
// and glass at max ray level 5.
struct LightingBenchScene {
    // Owns all that the scene refers to by raw pointer. Members are destroyed in reverse order, so
    // the scene goes first, then the light, then the figure it was made from, and the triangles
    // last. Keep this declaration order.
    std::vector<std::unique_ptr<LightingBenchTriangle>> triangles;
    std::unique_ptr<QxLightFigure> figure;
    std::unique_ptr<QxRenderLight> light;
    QxRenderScene scene;
};

QxCamera lightingBenchCamera() {
    QxCamera camera;
    camera.setViewportSize(lightingBenchWidth, lightingBenchHeight);
    camera.setViewRangeBySphere({0, 0, 0.5}, 1.8, true);
    // Eye point plus direction is (0, 0, 0.5), the centre of the range sphere set above.
    camera.setEyePointAndDirection({2.5, -3.0, 2.0}, {-2.5, 3.0, -1.5}, {0, 0, 1});
    camera.setViewportSize(lightingBenchWidth, lightingBenchHeight);
    return camera;
}

const LightingBenchScene& lightingBenchScene(int mode) {
    // A scene's irradiance-cache octree lives on the spatial heap: reaching
    // the heap first makes it outlive the cached scenes at exit.
    static std::pmr::memory_resource& heap = qxSpatialHeap();
    // Keeps one scene per mode for the whole process, so a benchmark run again with another thread
    // count doesn't rebuild 100000 triangles. The map has no lock: call this function before the
    // timed loop, outside the parallel pieces, as the benchmarks here do.
    static std::map<int, std::unique_ptr<LightingBenchScene>> cache;
    (void)heap;
    // A mode asked for the first time gets a null entry, which is then filled through this
    // reference. Map entries don't move, so scenes returned earlier stay valid when another mode
    // is added.
    auto& built = cache[mode];
    if (built) {
        return *built;
    }
    built = std::make_unique<LightingBenchScene>();
    LightingBenchScene& s = *built;
    QxSurfaceSample matte;
    for (int k = 0; k < 3; ++k) {
        matte.diffuse[k] = matte.ambient[k] = 0.7f;
    }
    QxSurfaceSample mirror = matte;
    mirror.reflectance = 0.7;
    mirror.roughness = 0.2;
    QxSurfaceSample glass = matte;
    glass.opacity = 0.3;
    glass.refractiveIndex = 1.5;
    glass.roughness = 0.1;
    auto add = [&](const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                   const QxSurfaceSample& sample) {
        s.triangles.push_back(std::make_unique<LightingBenchTriangle>(a, b, c, sample));
    };
    // Two triangles form an 8 by 8 floor at z = -1, touching the unit sphere at its lowest point.
    // The floor is matte in every mode.
    add({-4, -4, -1}, {4, -4, -1}, {4, 4, -1}, matte);
    add({-4, -4, -1}, {4, 4, -1}, {-4, 4, -1}, matte);
    forEachUnitSphereTriangle(lightingBenchTriangles, [&](int i, int j, const Qx3DPoint& a,
                                                          const Qx3DPoint& b, const Qx3DPoint& c) {
        // Mode 2 lays mirror and glass over the sphere as a checkerboard of 8 by 8 index cells.
        // For i = 8, j = 0 the sum is 1, so glass; for i = 8, j = 8 it is 2, so mirror.
        add(a, b, c, mode != 2 ? matte : ((i / 8 + j / 8) % 2 == 0 ? mirror : glass));
    });
    s.figure = std::make_unique<QxLightFigure>(Qx3DPoint(1.5, -1.0, 3.0), 0x00ffffffu, 1.0,
                                               mode == 1 ? kLightArea : kLightPoint);
    if (mode == 1) {
        QxLight& l = s.figure->getLight();
        // The light's position negated, so the area light points at the sphere's centre.
        l.direction = {-1.5, 1.0, -3.0};
        l.size = 1.0;
        l.areaLightPrecision = 3;
    }
    s.light = std::make_unique<QxRenderLight>(s.figure.get());
    // Non-owning pointers; the triangles stay owned by s.triangles and have to live as long as the
    // scene.
    std::vector<QxRayPrimitive*> list;
    for (const auto& t : s.triangles) {
        list.push_back(t.get());
    }
    s.scene.computeBounds(list);
    // Only mode 2 has reflecting and refracting surfaces, so the other modes stop at level 1.
    s.scene.maxRayLevel = mode == 2 ? 5 : 1;
    s.scene.ambientColor[0] = s.scene.ambientColor[1] = s.scene.ambientColor[2] = 0.2f;
    s.scene.lights.push_back(s.light.get());
    // Comes last, when bounds, ray level, ambient colour and lights are all in place; add further
    // scene settings above this line.
    s.scene.build(makeRenderCameraValues(lightingBenchCamera()), true);
    return s;
}

void BM_TraceImageRay(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    // Named so that it lives until the function returns; an unnamed temporary would be destroyed
    // at the end of this statement, before the loop starts.
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const QxRenderScene& scene = lightingBenchScene(mode).scene;
    constexpr int pixels = lightingBenchWidth * lightingBenchHeight;
    for (auto _ : state) {
        double sum = 0.0;
        {
            const int pieces = teamPieces();
            // One slot per piece, so the pieces need no lock or atomic for their results.
            std::vector<decltype(sum)> sumParts(static_cast<std::size_t>(pieces));
            QxParallelFor::shares(pieces, static_cast<int>(pixels),
                                  [&](int piece, int first, int last) {
                // Summed in a local and stored once at the end, which keeps threads from
                // repeatedly writing to neighbouring slots on one cache line.
                decltype(sum) pieceSum{};
                for (int i = first; i < last; ++i) {
                    double rgb[3] = {0.0, 0.0, 0.0}, alpha = 0.0, depth = 0.0;
                    Qx3DPoint normal, point;
                    QxMaterial* material = nullptr;
                    // Turns the running index into a pixel centre: i = 330 is column 10, row 1,
                    // hence (10.5, 1.5). The integer division has to happen before 0.5 is added.
                    scene.traceImageRay(i % lightingBenchWidth + 0.5, i / lightingBenchWidth + 0.5, rgb,
                                        alpha, depth, normal, point, material);
                    pieceSum += rgb[0] + rgb[1] + rgb[2];
                }
                sumParts[static_cast<std::size_t>(piece)] = pieceSum;
            });
            // Parts are added in piece order once shares has returned, so the order in which
            // threads finish doesn't affect the rounding of the sum.
            for (const auto& part : sumParts)
                sum += part;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}
// Runs every mode with every thread count. Wall-clock time is used because the CPU time of the
// calling thread alone would leave out work done by the others.
BENCHMARK(BM_TraceImageRay)
    ->ArgsProduct({{0, 1, 2}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

struct LightingBenchSegment {
    Qx3DPoint origin;
    Qx3DPoint segment;
};

// Must equal the light position in lightingBenchScene, otherwise the segments would end somewhere
// other than at the scene's light.
const Qx3DPoint lightingBenchLight(1.5, -1.0, 3.0);

// Built on first use and shared by both shadow benchmarks, so they test identical segments. The
// fixed seed repeats the same sequence on later runs.
const std::vector<LightingBenchSegment>& lightingBenchSegments() {
    static const std::vector<LightingBenchSegment> segments = [] {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> value(-1.5, 1.5);
        std::vector<LightingBenchSegment> out;
        for (int i = 0; i < lightingBenchWidth * lightingBenchHeight; ++i) {
            // x and y lie within 1.5 of the axis, z between -1.2 and 0.6. Origins may thus fall
            // inside the sphere, or below the floor at z = -1, where the floor lies between them
            // and the light.
            const Qx3DPoint o(value(random), value(random), value(random) * 0.6 - 0.3);
            // Not normalised: the segment keeps its full length, so parameter 1 is exactly the
            // light.
            out.push_back({o, lightingBenchLight - o});
        }
        return out;
    }();
    return segments;
}

void BM_TraceShadowRay(benchmark::State& state) {
    const ThreadCount threads(static_cast<int>(state.range(0)));
    // Mode 0 supplies the point light and the all-matte triangles; the Embree scene is made from
    // the same ones.
    const QxRenderScene& scene = lightingBenchScene(0).scene;
    const std::vector<LightingBenchSegment>& segments = lightingBenchSegments();
    const float white[3] = {1.0f, 1.0f, 1.0f};
    for (auto _ : state) {
        std::int64_t lit = 0;
        lit += countInPieces<decltype(lit)>(static_cast<std::size_t>(segments.size()),
                                          [&](std::size_t first, std::size_t last) {
            decltype(lit) pieceLit{};
                for (std::size_t i = first; i < last; ++i) {
                    double transmission[3];
                    const LightingBenchSegment& s = segments[i];
                    // Takes both the full segment and its unit direction. Only the returned flag
                    // is counted; the transmission is a required output that isn't read here.
                    pieceLit += scene.traceShadowRay(s.segment, transmission, s.origin,
                                                s.segment.normalized(), white, false)
                               ? 1
                               : 0;
                }
            return pieceLit;
        });
        benchmark::DoNotOptimize(lit);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_TraceShadowRay)->ArgsProduct({threadCounts()})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_EMBREE

void BM_EmbreeOccluded(benchmark::State& state) {
    const ThreadCount threads(static_cast<int>(state.range(0)));
    // The device and the scene are made once and reused for all thread counts, so building them
    // stays out of the timed loop. The device has to be declared first, as the scene's initialiser
    // uses it.
    static RTCDevice device = rtcNewDevice(nullptr);
    static RTCScene rtc = [] {
        const LightingBenchScene& s = lightingBenchScene(0);
        RTCScene scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        const std::size_t n = s.triangles.size();
        // Each triangle gets three vertices of its own, with none shared between neighbours, hence
        // 3 * n vertices for n triangles.
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * n));
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), n));
        for (std::size_t i = 0; i < n; ++i) {
            const LightingBenchTriangle& t = *s.triangles[i];
            const Qx3DPoint* p[3] = {&t.a_, &t.b_, &t.c_};
            for (std::size_t k = 0; k < 3; ++k) {
                vertices[9 * i + 3 * k] = static_cast<float>(p[k]->x);
                vertices[9 * i + 3 * k + 1] = static_cast<float>(p[k]->y);
                vertices[9 * i + 3 * k + 2] = static_cast<float>(p[k]->z);
                // Vertices are stored in triangle order, so an index is simply its own position.
                // Triangle 2, corner 1 fills vertices[21] to vertices[23], and indices[7] is 7.
                indices[3 * i + k] = static_cast<unsigned>(3 * i + k);
            }
        }
        // The geometry has to be committed before the scene is. Attaching gives the scene its own
        // reference, so the local one can be released straight away.
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
        return scene;
    }();
    const std::vector<LightingBenchSegment>& segments = lightingBenchSegments();
    for (auto _ : state) {
        std::int64_t lit = 0;
        lit += countInPieces<decltype(lit)>(static_cast<std::size_t>(segments.size()),
                                          [&](std::size_t first, std::size_t last) {
            decltype(lit) pieceLit{};
                for (std::size_t i = first; i < last; ++i) {
                    RTCIntersectContext context;
                    rtcInitIntersectContext(&context);
                    const LightingBenchSegment& s = segments[i];
                    // Moves the start 0.05 percent along the segment, so a surface at the origin
                    // isn't taken for a blocker. For a segment of length 4 that is 0.002.
                    const Qx3DPoint o = s.origin + s.segment * 0.0005;
                    RTCRay ray{};
                    ray.org_x = static_cast<float>(o.x);
                    ray.org_y = static_cast<float>(o.y);
                    ray.org_z = static_cast<float>(o.z);
                    ray.dir_x = static_cast<float>(s.segment.x);
                    ray.dir_y = static_cast<float>(s.segment.y);
                    ray.dir_z = static_cast<float>(s.segment.z);
                    ray.tnear = 0.0f;
                    // The direction is the unnormalised segment, so distances are fractions of it
                    // and 1 covers its full length. A normalised direction would need the length
                    // here instead.
                    ray.tfar = 1.0f;
                    // All mask bits are set, so the ray isn't filtered out by a geometry mask.
                    ray.mask = 0xffffffffu;
                    rtcOccluded1(rtc, &context, &ray);
                    // rtcOccluded1 reports a blocker by setting tfar to minus infinity and leaves
                    // it unchanged otherwise, so a negative value means shadow and 1.0 means lit.
                    pieceLit += ray.tfar < 0.0f ? 0 : 1;
                }
            return pieceLit;
        });
        benchmark::DoNotOptimize(lit);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_EmbreeOccluded)->ArgsProduct({threadCounts()})->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
