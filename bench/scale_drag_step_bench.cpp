// One step of a scale drag on a 10^6-vertex mesh: the figures go back to
// where the operation found them (the last application undone) and are
// scaled again, as every mouse move of the drag does. The mesh is selected
// whole (every vertex moves) or by half of its triangles, with one thread
// and with all of them.

#include "document/CMy3DViewDoc.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "operations/QxScaleFiguresForm.h"

#include "bench_grid_mesh.h"
#include "bench_busy_cores.h"
#include "bench_thread_count.h"
#include "bench_view_manager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// Arguments: whole (1) or half (0) selected, threads.
void BM_ScaleDragStep(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    const ThreadCount threads(static_cast<int>(state.range(1)));
    CMy3DViewDoc document((std::filesystem::temp_directory_path() / "km-scale-bench").string());
    BenchViewManager views(&document);
    QxTriangleMeshFigure* figure = benchGridMeshFigure(999); // 10^6 vertices
    if (whole) {
        figure->select(true);
    } else {
        const int faces = figure->getMesh()->getFaceCount();
        for (int t = 0; t < faces / 2; ++t)
            figure->selectTriangle(t, true);
    }
    document.addFigure(figure);
    std::size_t moved = 0;
    {
        QxScaleFiguresForm form(document, views);
        form.setFigures({0});
        moved = form.partLists[0] ? form.partLists[0]->size() : 0;
        form.beginFiguresChange();
        double factor = 1.5;
        for (auto _ : state) {
            form.scaleAxes(factor, factor, factor, false);
            factor = factor == 1.5 ? 2.0 : 1.5;
        }
        form.endFiguresChange();
    }
    state.counters["vertices"] = static_cast<double>(moved);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(moved));
}
BENCHMARK(BM_ScaleDragStep)
    ->ArgNames({"whole", "threads"})
    ->ArgsProduct({{1, 0}, threadCounts()})
    ->Unit(benchmark::kMillisecond);

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
