// One pass of the height-map smoothing over a 4096 x 4096 grid, in samples
// per second: the kernel alone (into a reused grid) and the command's whole
// pass on a figure (record of the old heights, new rows taken over).

#include "commands/document/QxHeightFieldCommands.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldAttributeUndoRecord.h"
#include "figures/basic/QxHeightFieldFigure.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::size_t smoothSide = 4096;

QxHeightRows smoothBenchGrid() {
    QxHeightRows rows(smoothSide, std::vector<float>(smoothSide));
    std::uint32_t state = 12345u;
    for (auto& row : rows)
        for (float& h : row) {
            state = state * 1664525u + 1013904223u;
            h = static_cast<float>(state >> 8) / 16777216.0f;
        }
    return rows;
}

void BM_HeightFieldSmoothKernel(benchmark::State& state) {
    const QxHeightRows grid = smoothBenchGrid();
    QxHeightRows out;
    smoothHeightRows(grid, out); // sized once
    for (auto _ : state) {
        smoothHeightRows(grid, out);
        benchmark::DoNotOptimize(out[smoothSide / 2][smoothSide / 2]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(smoothSide * smoothSide));
}
BENCHMARK(BM_HeightFieldSmoothKernel)->Unit(benchmark::kMillisecond);

void BM_HeightFieldSmoothPassWithRecord(benchmark::State& state) {
    QxHeightFieldFigure figure;
    auto field = std::make_unique<QxHeightField>();
    field->setData(smoothBenchGrid());
    figure.setShape(field.release());
    QxHeightField& grid = *figure.getHeightField();
    for (auto _ : state) {
        QxHeightFieldAttributeUndoRecord record(&figure, true);
        QxHeightRows smoothed;
        smoothHeightRows(grid.rows, smoothed);
        grid.setData(std::move(smoothed));
        benchmark::DoNotOptimize(grid.maxHeight);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(smoothSide * smoothSide));
}
BENCHMARK(BM_HeightFieldSmoothPassWithRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
