// The Loop surface of a wavy grid mesh: construction with the fit (masks and
// the three solves) at 10^4 and 10^5 vertices, 1 to 4 refinement steps of a
// 10^4-triangle mesh, and the patches and the displacement per about 10^6
// grid points. With Eigen, its least-squares conjugate gradient solves the
// same mask systems for comparison.
#include "subdivision/QxLoopSurface.h"

#include "figures/materials/QxMaterial.h"

#include "bench_grid_mesh.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_EIGEN
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCore>
#endif

namespace {

// A grid of about `vertices` vertices.
std::unique_ptr<QxTriangleMeshFigure> loopBenchMesh(int vertices) {
    int side = 1;
    while ((side + 1) * (side + 1) < vertices)
        ++side;
    return std::unique_ptr<QxTriangleMeshFigure>(benchGridMeshFigure(side));
}

void BM_LoopSurfaceFit(benchmark::State& state) {
    const auto figure = loopBenchMesh(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        QxLoopSurface surface(*figure);
        benchmark::DoNotOptimize(surface.faces().data());
    }
}

void BM_LoopSurfaceRefine(benchmark::State& state) {
    const auto figure = loopBenchMesh(5100); // about 10^4 triangles
    figure->roundInward = true;
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        QxLoopSurface surface(*figure);
        state.ResumeTiming();
        for (int i = 0; i < state.range(0); ++i)
            surface.refine();
        benchmark::DoNotOptimize(surface.faces().front()->grid[0].data());
    }
}

// 10^4 triangles at 17 points per edge: 153 points each, 1.5 10^6 in all.
void BM_LoopSurfacePatches(benchmark::State& state) {
    const auto figure = loopBenchMesh(5100);
    figure->roundInward = true;
    for (auto _ : state) {
        state.PauseTiming();
        QxLoopSurface surface(*figure);
        for (int i = 0; i < 4; ++i)
            surface.refine();
        std::vector<std::unique_ptr<QxLoopSurfacePatch>> patches;
        state.ResumeTiming();
        surface.makePatches(patches);
        benchmark::DoNotOptimize(patches.data());
    }
}

void loopBenchShift(const QxModelFigure&, const Qx3DPoint& normal, const Qx3DPoint&,
                    const QxMaterial&, Qx3DPoint& displacement) {
    displacement += normal * 0.01;
}

void BM_LoopSurfaceDisplacement(benchmark::State& state) {
    const auto figure = loopBenchMesh(5100);
    figure->roundInward = true;
    QxMaterial material;
    figure->setMaterial(&material);
    for (auto _ : state) {
        state.PauseTiming();
        QxLoopSurface surface(*figure);
        for (int i = 0; i < 4; ++i)
            surface.refine();
        state.ResumeTiming();
        surface.applyDisplacement(&loopBenchShift);
        benchmark::DoNotOptimize(surface.faces().front()->grid[0].data());
    }
}

#ifdef KM_BENCH_WITH_EIGEN
// The same mask systems solved by Eigen's least-squares conjugate gradient.
void BM_LoopFitEigen(benchmark::State& state) {
    const auto figure = loopBenchMesh(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const QxLoopSurface::ControlAnalysis control = QxLoopSurface::analyseControlMesh(*figure);
    const int n = static_cast<int>(control.positions.size());
    std::vector<Eigen::Triplet<double>> entries;
    for (int i = 0; i < n; ++i)
        for (const QxLoopMaskEntry& e : control.masks[static_cast<std::size_t>(i)])
            entries.emplace_back(i, e.vertex, e.weight);
    Eigen::SparseMatrix<double> a(n, n);
    a.setFromTriplets(entries.begin(), entries.end());
    Eigen::MatrixXd b(n, 3);
    for (int i = 0; i < n; ++i) {
        const Qx3DPoint& p = control.positions[static_cast<std::size_t>(i)];
        b(i, 0) = p.x;
        b(i, 1) = p.y;
        b(i, 2) = p.z;
    }
    for (auto _ : state) {
        Eigen::LeastSquaresConjugateGradient<Eigen::SparseMatrix<double>> solver;
        solver.setTolerance(1e-8);
        solver.compute(a);
        Eigen::MatrixXd x = solver.solveWithGuess(b, b);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_LoopFitEigen)
    ->ArgsProduct({{10000, 100000}, {1, allThreads()}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK(BM_LoopSurfaceFit)
    ->ArgsProduct({{10000, 100000}, {1, allThreads()}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopSurfaceRefine)
    ->ArgsProduct({{1, 2, 3, 4}, {1, allThreads()}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopSurfacePatches)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopSurfaceDisplacement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
