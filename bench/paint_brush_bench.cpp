// Texture painting's pixel work on a 4096 x 4096 texture: dabs per second of
// a brush line (solid and soft edged) at sizes 1, 10, 100 and 200, and dots
// per second of spray bursts at sizes 10, 100 and 200. libmypaint's fixed
// tiled surface draws the same dabs (same centres and radius, hardness 1 for
// the solid brush, 0.5 for the soft one) and one-pixel dabs for the spray's
// dots, one atomic block per stroke or burst; it is built only when found
// (scripts/install-bench-peers.sh).

#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintBrush.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#ifdef KM_BENCH_WITH_MYPAINT
extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}
#endif

namespace {

constexpr int paintBrushBenchSide = 4096;
constexpr int paintBrushBenchFrom = 100;
constexpr int paintBrushBenchTo = paintBrushBenchSide - 100;

QxImageBuffer& paintBrushBenchImage() {
    static QxImageBuffer image(paintBrushBenchSide, paintBrushBenchSide);
    return image;
}

// The dab centres of one horizontal stroke, as the brush line spaces them:
// every pixel below size 4, else every size / 4 pixels from the first.
std::vector<int> paintBrushBenchDabColumns(int size) {
    const int step = std::max(1, size / 4);
    std::vector<int> columns;
    for (int x = paintBrushBenchFrom; x <= paintBrushBenchTo; x += step)
        columns.push_back(x);
    return columns;
}

void paintBrushBenchArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"size", "blend"});
    for (int blend : {0, 1})
        for (int size : {1, 10, 100, 200})
            b->Args({size, blend});
}

// One stroke across the texture per iteration, rows moving down.
void BM_PaintBrushLine(benchmark::State& state) {
    QxImageBuffer& image = paintBrushBenchImage();
    QxPaintBrush brush;
    brush.size = static_cast<int>(state.range(0));
    brush.blend = state.range(1) != 0;
    brush.colour = 0x000000ff;
    const auto dabs = static_cast<std::int64_t>(paintBrushBenchDabColumns(brush.size).size());
    int row = 300;
    for (auto _ : state) {
        int counter = -1;
        drawPaintBrushLine(image, paintBrushBenchFrom, row, paintBrushBenchTo, row, counter, brush);
        row = row + 7 < paintBrushBenchSide - 300 ? row + 7 : 300;
        benchmark::ClobberMemory();
    }
    state.counters["dabs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * dabs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintBrushLine)->Apply(paintBrushBenchArgs)->Unit(benchmark::kMillisecond);

// One burst per iteration at a moving centre.
void BM_PaintSprayBurst(benchmark::State& state) {
    QxImageBuffer& image = paintBrushBenchImage();
    QxPaintBrush brush;
    brush.size = static_cast<int>(state.range(0));
    brush.colour = 0x0000ff00;
    int x = 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sprayPaintDots(image, x, 2048, brush));
        x = x + 13 < paintBrushBenchSide - 300 ? x + 13 : 300;
    }
    state.counters["dots_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * brush.sprayDots()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintSprayBurst)->ArgName("size")->Arg(10)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

#ifdef KM_BENCH_WITH_MYPAINT
// The peer's surface, made once (4096² at 16 bits a channel).
MyPaintSurface* paintBrushBenchMypaint() {
    static MyPaintFixedTiledSurface* fixed =
        mypaint_fixed_tiled_surface_new(paintBrushBenchSide, paintBrushBenchSide);
    return mypaint_fixed_tiled_surface_interface(fixed);
}

void BM_PaintMypaintDabLine(benchmark::State& state) {
    MyPaintSurface* surface = paintBrushBenchMypaint();
    const int size = static_cast<int>(state.range(0));
    const float hardness = state.range(1) != 0 ? 0.5f : 1.0f;
    // The program's radius: half the size, at least one pixel (a size-1 dab
    // is one pixel: radius 0.5 here).
    const float radius = size < 2 ? 0.5f : static_cast<float>(std::max(1, size / 2));
    const std::vector<int> columns = paintBrushBenchDabColumns(size);
    int row = 300;
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        for (const int x : columns)
            mypaint_surface_draw_dab(surface, static_cast<float>(x), static_cast<float>(row), radius,
                                     1.0f, 0.0f, 0.0f, 1.0f, hardness, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
        benchmark::DoNotOptimize(roi);
        row = row + 7 < paintBrushBenchSide - 300 ? row + 7 : 300;
    }
    state.counters["dabs_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<std::int64_t>(columns.size())),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintMypaintDabLine)->Apply(paintBrushBenchArgs)->Unit(benchmark::kMillisecond);

void BM_PaintMypaintSprayBurst(benchmark::State& state) {
    MyPaintSurface* surface = paintBrushBenchMypaint();
    QxPaintBrush brush;
    brush.size = static_cast<int>(state.range(0));
    const int dots = brush.sprayDots();
    const double r = brush.radius();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::pair<float, float>> offsets;
    for (int i = 0; i < 4096; ++i) {
        const double angle = unit(rng) * 6.2831853;
        const double distance = unit(rng) * r;
        offsets.emplace_back(static_cast<float>(std::cos(angle) * distance),
                             static_cast<float>(std::sin(angle) * distance));
    }
    std::size_t next = 0;
    int x = 300;
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        for (int i = 0; i < dots; ++i) {
            const auto& [dx, dy] = offsets[next++ % offsets.size()];
            mypaint_surface_draw_dab(surface, static_cast<float>(x) + dx, 2048.0f + dy, 0.5f, 0.0f,
                                     1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        }
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
        benchmark::DoNotOptimize(roi);
        x = x + 13 < paintBrushBenchSide - 300 ? x + 13 : 300;
    }
    state.counters["dots_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * dots), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintMypaintSprayBurst)
    ->ArgName("size")
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
