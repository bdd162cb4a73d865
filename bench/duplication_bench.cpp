// The duplication operations on large input: the reproduction of a
// 10^4-triangle mesh 1000 times (the run, then undo and redo of its step,
// with the peak resident size), the copy of a 1000-triangle mesh to 10^4
// vertices, and the sweep of a closed 1000-segment section along a
// 1000-segment path (stations, strips, corner merging, topology).

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DTriangle.h"
#include "operations/QxCopyToVertices.h"
#include "operations/QxFigureReproduce.h"
#include "operations/QxSweepTriangles.h"

#include "bench_grid_mesh.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

// The cast drops the fraction and the 1 is added after it, so the count is only approximately the
// one asked for: 10000 triangles give sqrt(5000) = 70.7, cut to 70, and 71 is passed on.
QxTriangleMeshFigure* duplicationBenchMesh(std::int64_t triangles) {
    return benchGridMeshFigure(static_cast<int>(std::sqrt(static_cast<double>(triangles) / 2.0)) +
                               1);
}

// Linux gives ru_maxrss in kilobytes, hence the division by 1024. The value is the high-water mark
// of the whole process and never falls, so a benchmark that runs after a hungrier one reports at
// least that one's peak. Run one alone to get its own figure.
double duplicationPeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Undoes the timed edit outside the timing and forgets it.
void duplicationBenchUndo(benchmark::State& state, CMy3DViewDoc& document) {
    state.PauseTiming();
    // The undo comes first because it needs the record that the next line drops. Without the two
    // steps each iteration would start from a larger model and a longer history than the one
    // before.
    document.undoLastEdit();
    document.undoHistory().clearUndoRecords();
    state.ResumeTiming();
}

// A document with the mesh of range(0) triangles, and the values of
// range(1) copies a unit apart along x.
struct ReproduceBench {
    explicit ReproduceBench(const benchmark::State& state)
        : document((std::filesystem::temp_directory_path() / "km-repro-bench").string()),
          mesh(duplicationBenchMesh(state.range(0))) {
        document.addFigure(mesh);
        values.count = static_cast<std::uint32_t>(state.range(1));
        values.move = {1, 0, 0};
    }
    CMy3DViewDoc document;
    // The same pointer that was added to the document, kept so that the benchmarks can name the
    // figure to reproduce. Nothing here deletes it.
    QxTriangleMeshFigure* mesh;
    QxFigureReproduceValues values;
};

void BM_ReproduceMesh(benchmark::State& state) {
    ReproduceBench bench(state);
    CMy3DViewDoc& document = bench.document;
    QxTriangleMeshFigure* mesh = bench.mesh;
    const QxFigureReproduceValues& values = bench.values;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reproduceFigures(document, {mesh}, values, {0, 0, 0}));
        // Takes the copies out again, so that each iteration reproduces one mesh in a document
        // that holds nothing else.
        duplicationBenchUndo(state, document);
    }
    state.counters["peak_MB"] = duplicationPeakMegabytes();
}
// Reproduces a mesh of about 10^4 triangles 1000 times, about 10^7 triangles per iteration. The
// fixed count of 3 replaces the library's own search for an iteration count.
BENCHMARK(BM_ReproduceMesh)->Args({10000, 1000})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReproduceUndoRedo(benchmark::State& state) {
    ReproduceBench bench(state);
    CMy3DViewDoc& document = bench.document;
    QxTriangleMeshFigure* mesh = bench.mesh;
    const QxFigureReproduceValues& values = bench.values;
    // Runs once, outside the timing, to make the step that the loop undoes and redoes.
    reproduceFigures(document, {mesh}, values, {0, 0, 0});
    for (auto _ : state) {
        // Undo then redo leaves the step done again, so the next iteration finds the same state.
        // The reported time is that of the pair, not of either half.
        benchmark::DoNotOptimize(document.undoLastEdit());
        benchmark::DoNotOptimize(document.redoNextEdit());
    }
}
BENCHMARK(BM_ReproduceUndoRedo)->Args({10000, 1000})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyToVertices(benchmark::State& state) {
    CMy3DViewDoc document((std::filesystem::temp_directory_path() / "km-vertex-bench").string());
    // The mesh to copy goes in first and so is figure 0, the index given to copyToVertices below.
    // Its size comes from range(1); range(0) is the number of destination vertices.
    document.addFigure(duplicationBenchMesh(state.range(1)));
    // About 10^4 destination vertices on a grid mesh.
    QxTriangleMeshFigure* destination =
        benchGridMeshFigure(static_cast<int>(std::sqrt(static_cast<double>(state.range(0)))));
    // The call below gets no destination argument; the selection is what marks this mesh out.
    destination->select(true);
    document.addFigure(destination);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            copyToVertices(document, {0}, {0, 0, 1}, QxVertexCopyBase::bottom));
        duplicationBenchUndo(state, document);
    }
    state.counters["peak_MB"] = duplicationPeakMegabytes();
}
BENCHMARK(BM_CopyToVertices)->Args({10000, 1000})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SweepClosedSectionAlongPath(benchmark::State& state) {
    const auto sectionSegments = static_cast<int>(state.range(0));
    const auto pathSegments = static_cast<int>(state.range(1));
    std::vector<Qx3DSegment> section;
    for (int k = 0; k < sectionSegments; ++k) {
        const double a = 2 * std::numbers::pi * k / sectionSegments;
        // For the last segment this is the angle 2π, whose computed sine is not exactly 0. The
        // section therefore closes only to within rounding, far inside the 1e-5 passed to
        // addTriangle.
        const double b = 2 * std::numbers::pi * (k + 1) / sectionSegments;
        section.emplace_back(Qx3DPoint(0, std::cos(a), std::sin(a)),
                             Qx3DPoint(0, std::cos(b), std::sin(b)));
    }
    std::vector<Qx3DSegment> path;
    for (int k = 0; k < pathSegments; ++k) {
        // Each segment ends at x = 3k + 3 with the sine of k + 1, exactly where the next one
        // starts, so the path has no gaps.
        const double x0 = 3.0 * k;
        path.emplace_back(Qx3DPoint(x0, 0, 0.5 * std::sin(0.01 * k)),
                          Qx3DPoint(x0 + 3.0, 0, 0.5 * std::sin(0.01 * (k + 1))));
    }
    for (auto _ : state) {
        std::vector<Qx3DTriangle> triangles;
        sweepSegmentsAlongChain(section, triangles, path, false, false, true, 1.0, 0.0);
        QxTriangleMesh mesh;
        for (const Qx3DTriangle& t : triangles)
            mesh.addTriangle(t, 1e-5);
        mesh.buildTopology();
        // Using the result keeps the compiler from dropping the work that leads up to it.
        benchmark::DoNotOptimize(mesh.isClosed());
    }
    state.counters["peak_MB"] = duplicationPeakMegabytes();
}
BENCHMARK(BM_SweepClosedSectionAlongPath)
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
