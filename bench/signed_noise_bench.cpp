// The plug-in services' noise and colour spline per call on 1 and all
// threads (the parallel layer): kfm_signedNoise, kfm_signedCellNoise, kfm_colorSpline with
// three keys (the quadratic) and eight keys (the Catmull-Rom run). Peers on
// the same points: stb_perlin_noise3 when stb_perlin.h is found; libnoise's
// single-octave gradient noise (the same kind of noise) and its lattice value
// noise (the counterpart of the cell noise) when libnoise is installed.

#include "bench_busy_cores.h"
#include "bench_thread_count.h"
#include "materials/plugins/services/QxHostServices.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#ifdef KM_BENCH_WITH_STB
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
#endif

#ifdef KM_BENCH_WITH_LIBNOISE
#include <libnoise/noise.h>
#endif

namespace {

constexpr int kNoiseBenchCount = 1 << 20;

// Calls noise(x, y, z) on kNoiseBenchCount points spread over a few lattice
// cells per axis; one partial sum per piece, a cache line apart.
template <typename Noise>
void runNoiseBench(benchmark::State& state, Noise noise) {
    const int threads = state.range(0) == 0 ? 1 : allThreads();
    const ThreadCount count(threads);
    const int pieces = teamPieces();
    std::vector<double> sums(static_cast<std::size_t>(pieces) * 8, 0.0);
    for (auto _ : state) {
        QxParallelFor::shares(pieces, kNoiseBenchCount, [&](int piece, int first, int last) {
            double& sum = sums[static_cast<std::size_t>(piece) * 8];
            for (int i = first; i < last; ++i) {
                const float x = (i % 997) * 0.0371f - 11.0f;
                const float y = (i / 997) * 0.0213f + 0.3f;
                const float z = (i % 31) * 0.113f;
                sum += noise(x, y, z);
            }
        });
        benchmark::DoNotOptimize(sums.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kNoiseBenchCount);
}

void BM_SignedNoise(benchmark::State& state) {
    runNoiseBench(state, [](float x, float y, float z) { return double(kfm_signedNoise(x, y, z)); });
}
BENCHMARK(BM_SignedNoise)->Arg(0)->Arg(1)->UseRealTime();

void BM_SignedCellNoise(benchmark::State& state) {
    runNoiseBench(state, [](float x, float y, float z) {
        return double(kfm_signedCellNoise(static_cast<std::int32_t>(x * 10),
                                          static_cast<std::int32_t>(y * 10),
                                          static_cast<std::int32_t>(z * 10)));
    });
}
BENCHMARK(BM_SignedCellNoise)->Arg(0)->Arg(1)->UseRealTime();

// Eight grey-to-colour keys; the first three make the quadratic case.
constexpr std::array<float, 24> kNoiseBenchKeys{
    0.0f, 0.0f, 0.0f, 0.9f, 0.2f, 0.1f, 0.3f, 0.8f, 0.2f, 0.1f, 0.4f, 0.9f,
    1.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.2f, 0.0f, 0.6f, 1.0f, 1.0f, 1.0f};

template <std::int32_t Keys>
void BM_ColourSpline(benchmark::State& state) {
    runNoiseBench(state, [](float x, float, float z) {
        std::array<float, 3> out{};
        const float t = x * 0.03f + z; // runs a little past both ends
        kfm_colorSpline(out.data(), t - static_cast<float>(static_cast<int>(t)), kNoiseBenchKeys.data(),
                        Keys);
        return double(out[0] + out[1] + out[2]);
    });
}
BENCHMARK(BM_ColourSpline<3>)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_ColourSpline<8>)->Arg(0)->Arg(1)->UseRealTime();

#ifdef KM_BENCH_WITH_STB
void BM_StbPerlinNoise(benchmark::State& state) {
    runNoiseBench(state,
                  [](float x, float y, float z) { return double(stb_perlin_noise3(x, y, z, 0, 0, 0)); });
}
BENCHMARK(BM_StbPerlinNoise)->Arg(0)->Arg(1)->UseRealTime();
#endif

#ifdef KM_BENCH_WITH_LIBNOISE
// One octave of libnoise's gradient noise with its cubic blend (the quality
// of kfm_signedNoise's (3 - 2t) t² weight).
void BM_LibnoiseGradientNoise(benchmark::State& state) {
    runNoiseBench(state, [](float x, float y, float z) {
        return noise::GradientCoherentNoise3D(x, y, z, 0, noise::QUALITY_STD);
    });
}
BENCHMARK(BM_LibnoiseGradientNoise)->Arg(0)->Arg(1)->UseRealTime();

void BM_LibnoiseLatticeValueNoise(benchmark::State& state) {
    runNoiseBench(state, [](float x, float y, float z) {
        return noise::ValueNoise3D(static_cast<int>(x * 10), static_cast<int>(y * 10),
                                   static_cast<int>(z * 10), 0);
    });
}
BENCHMARK(BM_LibnoiseLatticeValueNoise)->Arg(0)->Arg(1)->UseRealTime();
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
