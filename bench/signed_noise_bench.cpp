// perlinNoise3 and signedCellNoise per call on 1 and all threads (OpenMP),
// and stb_perlin_noise3 on the same points when stb_perlin.h is found.

#include "bench_thread_count.h"
#include "geometry/QxSignedNoise.h"

#include <benchmark/benchmark.h>

#include <vector>

#ifdef KM_BENCH_WITH_STB
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
#endif

namespace {

constexpr int kNoiseBenchCount = 1 << 20;

template <typename Noise>
void runNoiseBench(benchmark::State& state, Noise noise) {
    const int threads = state.range(0) == 0 ? 1 : allThreads();
    const ThreadCount count(threads);
    std::vector<double> sums(static_cast<std::size_t>(threads) * 8, 0.0);
    for (auto _ : state) {
#pragma omp parallel for schedule(static)
        for (int i = 0; i < kNoiseBenchCount; ++i) {
            const float x = (i % 997) * 0.0371f - 11.0f;
            const float y = (i / 997) * 0.0213f + 0.3f;
            const float z = (i % 31) * 0.113f;
            sums[static_cast<std::size_t>(omp_get_thread_num()) * 8] += noise(x, y, z);
        }
        benchmark::DoNotOptimize(sums.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kNoiseBenchCount);
}

void BM_SignedNoise(benchmark::State& state) {
    runNoiseBench(state, [](float x, float y, float z) { return double(perlinNoise3(x, y, z)); });
}
BENCHMARK(BM_SignedNoise)->Arg(0)->Arg(1)->UseRealTime();

void BM_SignedCellNoise(benchmark::State& state) {
    runNoiseBench(state, [](float x, float y, float z) { return signedCellNoise(x * 10, y * 10, z * 10); });
}
BENCHMARK(BM_SignedCellNoise)->Arg(0)->Arg(1)->UseRealTime();

#ifdef KM_BENCH_WITH_STB
void BM_StbPerlinNoise(benchmark::State& state) {
    runNoiseBench(state, [](float x, float y, float z) { return double(stb_perlin_noise3(x, y, z, 0, 0, 0)); });
}
BENCHMARK(BM_StbPerlinNoise)->Arg(0)->Arg(1)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
