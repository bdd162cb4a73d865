// The coordinate solve of the Loop-surface fit: the three coordinate systems
// solved in parallel sections against the same three solves one after the
// other, at m = 10^4 and 10^5 unknowns.
#include "subdivision/QxSDivFitSolve.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// A diagonally dominant band matrix like the fit's normal equations.
QxSparseMatrix bandMatrix(int m) {
    QxSparseMatrix a(m, m);
    for (int i = 0; i < m; ++i) {
        a.setValue(i, i, 6.0);
        for (int d : {1, 7}) {
            if (i - d >= 0)
                a.setValue(i, i - d, -1.0);
            if (i + d < m)
                a.setValue(i, i + d, -1.0);
        }
    }
    return a;
}

struct Problem {
    std::array<QxSparseMatrix, 3> matrices;
    std::array<std::vector<double>, 3> rightSides;

    explicit Problem(int m) {
        const QxSparseMatrix a = bandMatrix(m);
        matrices = {a, a, a};
        for (int c = 0; c < 3; ++c) {
            rightSides[c].resize(static_cast<std::size_t>(m));
            for (int i = 0; i < m; ++i)
                rightSides[c][static_cast<std::size_t>(i)] = (i % 13) * 0.1 + c;
        }
    }
};

void BM_FitSolveSections(benchmark::State& state) {
    const Problem problem(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::array<std::vector<double>, 3> results;
        for (auto& r : results)
            r.assign(problem.rightSides[0].size(), 0.0);
        solveFitCoordinates(problem.matrices, problem.rightSides, results);
        benchmark::DoNotOptimize(results[2].data());
    }
}

// The three solves one after another on the calling thread: the baseline.
void BM_FitSolveSequential(benchmark::State& state) {
    const Problem problem(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::array<std::vector<double>, 3> results;
        for (int c = 0; c < 3; ++c) {
            results[c].assign(problem.rightSides[c].size(), 0.0);
            solveSparse(results[c].data(), problem.matrices[c], problem.rightSides[c].data(), 1e-8);
        }
        benchmark::DoNotOptimize(results[2].data());
    }
}

} // namespace

BENCHMARK(BM_FitSolveSections)
    ->ArgsProduct({{10000, 100000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FitSolveSequential)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
