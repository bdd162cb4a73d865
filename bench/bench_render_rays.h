#pragma once
// Rays shared by the renderer's benchmarks: the primary rays of a camera, one
// per pixel centre, and random secondary rays from points in [-1, 1]^3 in
// random directions; with Embree (KM_BENCH_WITH_EMBREE) one device for the
// program and its rays built from ours.

#include "geometry/QxCamera.h"
#include "geometry/Qx3DPoint.h"

#include "bench/bench_thread_count.h"

#include <benchmark/benchmark.h>

#ifdef KM_BENCH_WITH_EMBREE
#include <embree3/rtcore.h>
#endif

#include <cstdint>
#include <random>
#include <vector>

struct BenchRay {
    Qx3DPoint origin;
    Qx3DPoint direction;
};

// Rows top-down, each left to right; unit directions.
inline std::vector<BenchRay> primaryRays(const QxCamera& camera, int width = 640,
                                         int height = 480) {
    std::vector<BenchRay> rays;
    rays.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Qx3DSegment line = camera.getScreenLine(x + 0.5, y + 0.5);
            rays.push_back({line.getStart(), line.getDirection().normalized()});
        }
    }
    return rays;
}

inline std::vector<BenchRay> secondaryRays(int count) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<BenchRay> rays;
    rays.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Qx3DPoint o(value(random), value(random), value(random));
        rays.push_back({o, Qx3DPoint(value(random), value(random), value(random)).normalized()});
    }
    return rays;
}

// How many of the rays `hits(ray)` is true for, counted in pieces on the
// team (countInPieces).
template <class Hits>
std::int64_t countRayHits(const std::vector<BenchRay>& rays, Hits&& hits) {
    return countInPieces<std::int64_t>(rays.size(), [&](std::size_t first, std::size_t last) {
        std::int64_t pieceHits = 0;
        for (std::size_t i = first; i < last; ++i)
            pieceHits += hits(rays[i]) ? 1 : 0;
        return pieceHits;
    });
}

// Reports a run that traced `rays`: the share of them that hit (`hits` of the
// last iteration) and the rays per second.
inline void reportRayHits(benchmark::State& state, const std::vector<BenchRay>& rays,
                          std::int64_t hits) {
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(rays.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rays.size()));
}

// Times `rays` through `hit` (true on a hit), counted on the team as
// countRayHits, once an iteration, and reports them as reportRayHits.
template <class Hit>
void timeRayHits(benchmark::State& state, const std::vector<BenchRay>& rays, Hit&& hit) {
    std::int64_t hits = 0;
    for (auto _ : state) {
        hits = countRayHits(rays, hit);
        benchmark::DoNotOptimize(hits);
    }
    reportRayHits(state, rays, hits);
}

#ifdef KM_BENCH_WITH_EMBREE

inline RTCDevice embreeDevice() {
    static RTCDevice device = rtcNewDevice(nullptr);
    return device;
}

// The nearest hit beyond 5e-5, as the tracer's view rays; true on a hit.
inline bool embreeNearestHit(RTCScene scene, const BenchRay& r) {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit hit{};
    hit.ray.org_x = static_cast<float>(r.origin.x);
    hit.ray.org_y = static_cast<float>(r.origin.y);
    hit.ray.org_z = static_cast<float>(r.origin.z);
    hit.ray.dir_x = static_cast<float>(r.direction.x);
    hit.ray.dir_y = static_cast<float>(r.direction.y);
    hit.ray.dir_z = static_cast<float>(r.direction.z);
    hit.ray.tnear = 5e-5f;
    hit.ray.tfar = 1e30f;
    hit.ray.mask = 0xffffffffu;
    hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene, &context, &hit);
    return hit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
}

#endif
