// Levenberg-Marquardt solver on a linear 20 x 3 problem, a two-parameter
// exponential fit and the scalar path.

#include "geometry/QxLeastSquares.h"
#include "tests/geometry/least_squares_problems.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The numeric Jacobian's columns run in parallel once residuals x
// parameters reach 512 (the 200-residual rows).
void BM_SolveLinear(benchmark::State& state) {
    const LinearResidual f(static_cast<int>(state.range(0)), 3, 3);
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::vector<double> x{0.0, 0.0, 0.0};
        benchmark::DoNotOptimize(solveLeastSquares(x, f));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_SolveLinear)->ArgsProduct({{20, 200}, threadCounts()});

void BM_SolveExponentialFit(benchmark::State& state) {
    // y = 2 exp(0.3 t) sampled at 32 points.
    const ExponentialFit f(2.0, 0.3, false, 32, 0.1);
    for (auto _ : state) {
        std::vector<double> x{1.5, 0.4};
        benchmark::DoNotOptimize(solveLeastSquares(x, f));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_SolveExponentialFit);

void BM_SolveScalar(benchmark::State& state) {
    const ExponentialFit f(2.0, 0.3, true, 32, 0.1);
    for (auto _ : state) {
        double x = 0.45;
        benchmark::DoNotOptimize(solveLeastSquares1D(x, f));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_SolveScalar);

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
