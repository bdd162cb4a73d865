// Copy along a path: 100 copies of a 10^5-triangle mesh along a segment, as
// one history step (the copies are undone and dropped between runs).

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "operations/QxCopyAlongPath.h"

#include "bench_grid_mesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

namespace {

// About `triangles` triangles over a square grid.
QxTriangleMeshFigure* copyBenchMesh(std::int64_t triangles) {
    return benchGridMeshFigure(static_cast<int>(std::sqrt(static_cast<double>(triangles) / 2.0)) +
                               1);
}

void BM_CopyMeshAlongSegment(benchmark::State& state) {
    CMy3DViewDoc document((std::filesystem::temp_directory_path() / "km-copy-bench").string());
    document.addFigure(copyBenchMesh(state.range(0)));
    auto* path = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1000, 0, 0}));
    path->select(true);
    document.addFigure(path);
    QxCopyAlongPathSettings settings;
    settings.copyCount = static_cast<int>(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(copyAlongPaths(document, {0}, settings));
        state.PauseTiming();
        document.undoLastEdit();
        document.undoHistory().clearUndoRecords();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_CopyMeshAlongSegment)->Args({100000, 100})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
