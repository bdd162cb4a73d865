// The hue/saturation picture behind the spectrum picker, computed once per
// size of the control (a resize drops it).

#include "app/controls/QxColorPickerCells.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

void BM_SpectrumPicture(benchmark::State& state) {
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImage image = makeSpectrumImage(size);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * size.width() * size.height());
}
BENCHMARK(BM_SpectrumPicture)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
