// solveSparse on a 100,000-unknown grid Laplacian, beside Eigen's
// conjugate-gradient solvers on the same system when Eigen is present.
//
// The system is the screened Laplacian (I + L) of a 400 x 250 grid, the kind
// that surface smoothing and fitting build: well conditioned enough that the
// normal-equation method converges in a few hundred iterations.

#include "geometry/QxSparseMatrix.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#ifdef KM_BENCH_WITH_EIGEN
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>
#endif

namespace {

constexpr int gridWidth = 400;
constexpr int gridHeight = 250;
constexpr int unknowns = gridWidth * gridHeight;
constexpr double tolerance = 1e-8;

template <typename Set> void forEachEntry(Set set) {
    for (int y = 0; y < gridHeight; ++y) {
        for (int x = 0; x < gridWidth; ++x) {
            const int i = y * gridWidth + x;
            set(i, i, 5.0);
            if (x > 0) {
                set(i, i - 1, -1.0);
            }
            if (x + 1 < gridWidth) {
                set(i, i + 1, -1.0);
            }
            if (y > 0) {
                set(i, i - gridWidth, -1.0);
            }
            if (y + 1 < gridHeight) {
                set(i, i + gridWidth, -1.0);
            }
        }
    }
}

// Wall time: with several threads the timing thread's own CPU time says
// little (it waits at the barriers), and iterations chosen by it run for
// minutes.
void oneAndAllThreads(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({threadCounts()})->UseRealTime();
}


const QxSparseMatrix& laplacian() {
    static const QxSparseMatrix a = [] {
        QxSparseMatrix m(unknowns, unknowns);
        forEachEntry([&](int r, int c, double v) { m.setValue(r, c, v); });
        return m;
    }();
    return a;
}

const std::vector<double>& rightSide() {
    static const std::vector<double> b = [] {
        std::vector<double> v(unknowns);
        for (int i = 0; i < unknowns; ++i) {
            v[i] = std::sin(0.001 * i) + 0.5 * std::cos(0.07 * i);
        }
        return v;
    }();
    return b;
}

void BM_SolveSparse(benchmark::State& state) {
    const ThreadCount threads(static_cast<int>(state.range(0)));
    const QxSparseMatrix& a = laplacian();
    const std::vector<double>& b = rightSide();
    std::vector<double> x(unknowns);
    for (auto _ : state) {
        std::fill(x.begin(), x.end(), 0.0);
        benchmark::DoNotOptimize(solveSparse(x.data(), a, b.data(), tolerance));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SolveSparse)->Apply(oneAndAllThreads)->Unit(benchmark::kMillisecond);

void BM_SparseMultiplyVector(benchmark::State& state) {
    const QxSparseMatrix& a = laplacian();
    const std::vector<double>& x = rightSide();
    std::vector<double> y(unknowns);
    for (auto _ : state) {
        a.multiplyVector(y.data(), x.data());
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_SparseMultiplyVector)->Unit(benchmark::kMicrosecond);

void BM_SparseTranspose(benchmark::State& state) {
    const QxSparseMatrix& a = laplacian();
    for (auto _ : state) {
        QxSparseMatrix t;
        a.transposeInto(t);
        benchmark::DoNotOptimize(&t);
    }
}
BENCHMARK(BM_SparseTranspose)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_EIGEN

Eigen::SparseMatrix<double> eigenLaplacian() {
    std::vector<Eigen::Triplet<double>> triplets;
    forEachEntry([&](int r, int c, double v) { triplets.emplace_back(r, c, v); });
    Eigen::SparseMatrix<double> m(unknowns, unknowns);
    m.setFromTriplets(triplets.begin(), triplets.end());
    return m;
}

// solveSparse stops when |r|^2 <= |b|^2 n tol^2, a relative residual of
// sqrt(n) tol; the Eigen solvers get the same relative bound.
const double eigenTolerance = std::sqrt(static_cast<double>(unknowns)) * tolerance;

// One solve an iteration by Eigen's `Solver` on the Laplacian at
// eigenTolerance; reports the iterations it took.
template <class Solver> void timeEigenSolver(benchmark::State& state) {
    const ThreadCount threads(static_cast<int>(state.range(0)));
    const Eigen::SparseMatrix<double> a = eigenLaplacian();
    const Eigen::Map<const Eigen::VectorXd> b(rightSide().data(), unknowns);
    Solver solver;
    solver.setTolerance(eigenTolerance);
    solver.compute(a);
    for (auto _ : state) {
        Eigen::VectorXd x = solver.solve(b);
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["iterations"] = static_cast<double>(solver.iterations());
}

// Plain CG on the symmetric system: fewer iterations than any normal-equation
// method, the bound to compare against.
void BM_EigenConjugateGradient(benchmark::State& state) {
    timeEigenSolver<
        Eigen::ConjugateGradient<Eigen::SparseMatrix<double>, Eigen::Lower | Eigen::Upper>>(state);
}
BENCHMARK(BM_EigenConjugateGradient)->Apply(oneAndAllThreads)->Unit(benchmark::kMillisecond);

// CG on the normal equations, the method of solveSparse.
void BM_EigenLeastSquaresConjugateGradient(benchmark::State& state) {
    timeEigenSolver<Eigen::LeastSquaresConjugateGradient<Eigen::SparseMatrix<double>,
                                                         Eigen::IdentityPreconditioner>>(state);
}
BENCHMARK(BM_EigenLeastSquaresConjugateGradient)->Apply(oneAndAllThreads)->Unit(benchmark::kMillisecond);

#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
