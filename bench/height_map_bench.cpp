// The height map made from a 4096 x 4096 image: the heights read from the
// pixels alone, and with the height grid built from them (samples, range),
// in pixels per second.

#include "figures/basic/QxHeightField.h"
#include "geometry/QxImageBuffer.h"
#include "interaction/QxMakeHeightMapForm.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Both axes use this one value, so a pass covers 4096 * 4096 = 16777216 pixels.
constexpr int side = 4096;

// The image is built on the first call and then shared. Both benchmarks fetch it ahead of their
// loops, so filling it is never timed.
const QxImageBuffer& largeImage() {
    static const QxImageBuffer image = [] {
        QxImageBuffer made(side, side);
        // The casts keep the low eight bits, so the channels repeat every 256 pixels: x = 300, y =
        // 5 stores 44, 5 and 41.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                made.setPixel(x, y, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                              static_cast<std::uint8_t>(x ^ y));
        return made;
    }();
    return image;
}

void BM_HeightMapHeights(benchmark::State& state) {
    const QxImageBuffer& image = largeImage();
    for (auto _ : state) {
        QxHeightRows rows = QxMakeHeightMapForm::heightRows(image, 10.0f);
        benchmark::DoNotOptimize(rows.data());
    }
    // The flag multiplies the per-pass count by the iterations before dividing by the time.
    state.counters["pixels/s"] =
        benchmark::Counter(double(side) * side, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeightMapHeights)->Unit(benchmark::kMillisecond);

void BM_HeightMapGrid(benchmark::State& state) {
    const QxImageBuffer& image = largeImage();
    for (auto _ : state) {
        QxHeightField field;
        // 4096 samples have 4095 gaps between them, hence side - 1: the grid spans a unit length
        // on each axis.
        field.setSize(1.0f / float(side - 1), 1.0f / float(side - 1));
        field.updateTransform();
        field.setData(QxMakeHeightMapForm::heightRows(image, 10.0f));
        field.updateMinMax();
        benchmark::DoNotOptimize(field.maxHeight);
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(side) * side, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeightMapGrid)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
