// Texture sampling as the renderer's workers do it: a stream of texture
// coordinates over a 1024² or 4096² picture, nearest or filtered, without a
// key colour or with the clip colour on; 1 thread and all threads (OpenMP).

#include "figures/materials/QxTextureImage.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

QxTextureImage makeSamplingBenchTexture(int side, bool keyed) {
    QxTextureImage texture;
    texture.getImage() = QxImageBuffer(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            texture.getImage().setPixel(x, y, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                        static_cast<std::uint8_t>((x * 7) ^ y));
    texture.clipColorOn = keyed;
    return texture;
}

constexpr int kSamplingBenchCount = 1 << 20;

// args: side, filtered, keyed, threads
void BM_TextureSample(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool filter = state.range(1) != 0;
    const QxTextureImage texture = makeSamplingBenchTexture(side, state.range(2) != 0);
    const int threads = state.range(3) == 0 ? 1 : allThreads();
    const ThreadCount count(threads);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(threads) * 16, 0);
    for (auto _ : state) {
#pragma omp parallel for schedule(static)
        for (int i = 0; i < kSamplingBenchCount; ++i) {
            const double u = (i % 1021) * 0.00171 - 0.3;
            const double v = (i / 1021) * 0.000977 + 0.05;
            std::uint8_t r = 0, g = 0, b = 0, a = 0;
            texture.sampleFiltered(u, v, filter, r, g, b, a);
            sums[static_cast<std::size_t>(omp_get_thread_num()) * 16] += r + g + b + a;
        }
        benchmark::DoNotOptimize(sums.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamplingBenchCount);
}
BENCHMARK(BM_TextureSample)
    ->ArgsProduct({{1024, 4096}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TextureSampleColourOnly(benchmark::State& state) {
    const QxTextureImage texture = makeSamplingBenchTexture(static_cast<int>(state.range(0)), false);
    std::uint32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSamplingBenchCount; ++i) {
            std::uint8_t r = 0, g = 0, b = 0;
            texture.sample((i % 1021) * 0.00171, (i / 1021) * 0.000977, true, r, g, b);
            sum += r + g + b;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamplingBenchCount);
}
BENCHMARK(BM_TextureSampleColourOnly)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
