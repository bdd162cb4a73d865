// Copy along a path: 100 copies of a 10^5-triangle mesh along a segment, as
// one history step (the copies are undone and dropped between runs).

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "operations/QxCopyAlongPath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// About `triangles` triangles over a square grid.
QxTriangleMeshFigure* copyBenchMesh(std::int64_t triangles) {
    const int side = static_cast<int>(std::sqrt(static_cast<double>(triangles) / 2.0)) + 1;
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i)
            points.emplace_back(i, j, 0.3 * std::sin(0.1 * i) * std::cos(0.13 * j));
    auto at = [side](int i, int j) { return j * (side + 1) + i; };
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            c0.push_back(at(i, j));
            c1.push_back(at(i + 1, j));
            c2.push_back(at(i + 1, j + 1));
            c0.push_back(at(i, j));
            c1.push_back(at(i + 1, j + 1));
            c2.push_back(at(i, j + 1));
        }
    }
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, points, c0, c1, c2);
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh.release());
    return figure;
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
