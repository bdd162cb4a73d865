// 4x4 transforms of many points, and the dense matrix product and LU solve at
// the sizes of the curve-fitting systems. The product and the solve run with
// one thread and with all threads, on our side and on Eigen's alike (second
// argument: the thread count).

#include "geometry/Qx3DPoint.h"
#include "geometry/QxMatrix.h"
#include "geometry/QxTransforms.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#ifdef KM_BENCH_WITH_EIGEN
#include <Eigen/Dense>
#endif

namespace {

// Times point transforms, matrix products and LU solves on random data made before the loops. The
// Eigen benchmarks use the same seeds as their counterparts, so both sides compute with identical
// numbers. For products and solves a ThreadCount is created from the second argument before the
// loop and kept until the function ends. Results go through DoNotOptimize, which keeps the
// compiler from dropping the work.
constexpr int pointCount = 1000000;

// Sizes by thread counts: one thread and every thread of the machine.
void sizesAndThreads(benchmark::internal::Benchmark* b) {
    // Matrix size first, thread count second; the benchmarks read them by position as range(0) and
    // range(1).
    for (int n : {100, 200, 400}) {
        for (const std::int64_t threads : threadCounts()) {
            b->Args({n, threads});
        }
    }
}


Qx3DTMatrix sampleTransform() {
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, 0.3, -0.7, 1.1);
    Qx3DTMatrix translation;
    makeTranslationMatrix(translation, 1.5, -2.0, 0.25);
    // With the translation in the last column, as the Eigen benchmark reads it, a point is rotated
    // first and then moved.
    return translation * rotation;
}

// The engine is seeded anew on each call, so equal seeds and counts give equal values. Seed 2
// makes the points for both sides, 3 and 4 the factors of the product, 5 and 6 the linear system.
std::vector<double> randomValues(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> values(count);
    for (double& v : values) {
        v = value(engine);
    }
    return values;
}

QxMatrix<double> randomMatrix(int n, unsigned seed) {
    const std::vector<double> values = randomValues(static_cast<std::size_t>(n) * n, seed);
    QxMatrix<double> m(n, n, values.data());
    for (int i = 0; i < n; ++i) {
        // For n = 100 a diagonal entry is at least 99, while the 99 others in its row have
        // magnitudes of at most 1.
        m(i, i) += n; // diagonally dominant, so every LU succeeds
    }
    return m;
}

void BM_TransformPointArray(benchmark::State& state) {
    const Qx3DTMatrix m = sampleTransform();
    // Four doubles per point, all random, including the fourth.
    std::vector<double> points = randomValues(4 * static_cast<std::size_t>(pointCount), 1);
    for (auto _ : state) {
        for (int i = 0; i < pointCount; ++i) {
            double* p = points.data() + 4 * static_cast<std::size_t>(i);
            // Source and target are the same array, so transformPointArray has to cope with
            // overlapping arguments.
            transformPointArray(m, p, p);
        }
        benchmark::DoNotOptimize(points.data());
        // Makes the compiler treat memory as read here, so the stores of one pass cannot be merged
        // with those of the next.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_TransformPointArray)->Unit(benchmark::kMillisecond);

void BM_TransformPoints(benchmark::State& state) {
    const Qx3DTMatrix m = sampleTransform();
    const std::vector<double> values = randomValues(3 * static_cast<std::size_t>(pointCount), 2);
    std::vector<Qx3DPoint> points;
    points.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i) {
        points.push_back(Qx3DPoint::fromArray(values.data() + 3 * static_cast<std::size_t>(i)));
    }
    for (auto _ : state) {
        // The points are changed in place and carry over into the next iteration. The rotation
        // keeps lengths, so one pass takes a point at most about 2.51, the length of the
        // translation, further from the origin.
        for (Qx3DPoint& p : points) {
            p.transform(m);
        }
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_TransformPoints)->Unit(benchmark::kMillisecond);

void BM_MatrixProduct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Not read again, but it is the only place where the second argument takes effect.
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const QxMatrix<double> a = randomMatrix(n, 3);
    const QxMatrix<double> b = randomMatrix(n, 4);
    for (auto _ : state) {
        // The result is created anew in each iteration, so its allocation is timed, as in the
        // Eigen version.
        QxMatrix<double> r = a * b;
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_MatrixProduct)->Apply(sizesAndThreads)->Unit(benchmark::kMicrosecond);

void BM_LUSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const QxMatrix<double> a = randomMatrix(n, 5);
    const std::vector<double> b = randomValues(static_cast<std::size_t>(n), 6);
    std::vector<int> perm;
    std::vector<double> x;
    for (auto _ : state) {
        // The decomposition overwrites its argument with the factors, so each iteration needs a
        // fresh copy of a; that copy is part of the time.
        QxMatrix<double> lu(a);
        // The solve is reached only if the decomposition succeeded, as it needs both lu and perm.
        const bool ok =
            QxMatrix<double>::decomposeLU(lu, perm) && QxMatrix<double>::solveLU(x, lu, b, perm);
        if (!ok) {
            state.SkipWithError("the LU solve failed");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_LUSolve)->Apply(sizesAndThreads)->Unit(benchmark::kMicrosecond);

#ifdef KM_BENCH_WITH_EIGEN

void BM_EigenTransformPoints(benchmark::State& state) {
    const Qx3DTMatrix source = sampleTransform();
    Eigen::Affine3d m;
    // Three rows are enough: an Affine3d has 0 0 0 1 as its fixed last row.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            m.matrix()(i, j) = source(i, j);
        }
    }
    const std::vector<double> values = randomValues(3 * static_cast<std::size_t>(pointCount), 2);
    // Eigen stores columns one after another, so each x, y, z triple in values becomes one column.
    // The assignment copies, which leaves values untouched.
    Eigen::Matrix3Xd points = Eigen::Map<const Eigen::Matrix3Xd>(values.data(), 3, pointCount);
    for (auto _ : state) {
        for (int i = 0; i < pointCount; ++i) {
            points.col(i) = m * points.col(i);
        }
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_EigenTransformPoints)->Unit(benchmark::kMillisecond);

// Copies by index, so the result is right whatever order the two types store their elements in.
Eigen::MatrixXd toEigen(const QxMatrix<double>& m) {
    Eigen::MatrixXd e(m.rows(), m.cols());
    for (int i = 0; i < m.rows(); ++i) {
        for (int j = 0; j < m.cols(); ++j) {
            e(i, j) = m(i, j);
        }
    }
    return e;
}

void BM_EigenMatrixProduct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const Eigen::MatrixXd a = toEigen(randomMatrix(n, 3));
    const Eigen::MatrixXd b = toEigen(randomMatrix(n, 4));
    for (auto _ : state) {
        // The type is spelled out on purpose: with auto, r would be an unevaluated expression and
        // no product would be computed here.
        Eigen::MatrixXd r = a * b;
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_EigenMatrixProduct)->Apply(sizesAndThreads)->Unit(benchmark::kMicrosecond);

void BM_EigenLUSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const Eigen::MatrixXd a = toEigen(randomMatrix(n, 5));
    const std::vector<double> values = randomValues(static_cast<std::size_t>(n), 6);
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(values.data(), n);
    for (auto _ : state) {
        // partialPivLu() factors a copy of a, matching the copy in BM_LUSolve. It reports no
        // failure and expects an invertible matrix, which the raised diagonal provides.
        Eigen::VectorXd x = a.partialPivLu().solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_EigenLUSolve)->Apply(sizesAndThreads)->Unit(benchmark::kMicrosecond);

#endif

} // namespace
KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
