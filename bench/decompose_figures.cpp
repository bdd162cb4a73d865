// "分解" on one mesh of 10^6 triangles (a 708 x 706 grid of squares, two
// triangles each): one triangle figure per triangle joins the document in
// one history entry. Reported as figures made per second. Between runs the
// entry is undone (not timed), so every run starts from the mesh again.
#include "commands/document/QxDecomposeFiguresCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

QxTriangleMeshShape* decomposeBenchGrid(int columns, int rows) {
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            points.emplace_back(i, j, 0.01 * ((i * 7 + j * 13) % 5));
    std::vector<std::int32_t> c0, c1, c2;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const std::int32_t a = j * (columns + 1) + i;
            c0.push_back(a);
            c1.push_back(a + 1);
            c2.push_back(a + columns + 2);
            c0.push_back(a);
            c1.push_back(a + columns + 2);
            c2.push_back(a + columns + 1);
        }
    auto* mesh = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    mesh->build(accepted, points, c0, c1, c2);
    return mesh;
}

void BM_DecomposeMeshIntoTriangles(benchmark::State& state) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / "km_bench_decompose_figures").string();
    CMy3DViewDoc document(folder);
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(decomposeBenchGrid(708, 706));
    document.addFigure(mesh);
    const int triangles = mesh->getTriangleCount();
    for (auto _ : state) {
        state.PauseTiming();
        document.getFigureList().front()->select(true);
        state.ResumeTiming();
        onDecomposeFigures(document);
        benchmark::DoNotOptimize(document.getFigureList().data());
        state.PauseTiming();
        if (document.getFigureList().size() != static_cast<std::size_t>(triangles))
            state.SkipWithError("the mesh was not decomposed");
        document.undoLastEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * triangles);
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_DecomposeMeshIntoTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
