// The best-fit plane of 10^6 points (fitPlaneToPoints: the mean, the
// covariance and its eigenvectors by Jacobi rotations), against Eigen's
// SelfAdjointEigenSolver on the same covariance when Eigen is installed.

#include "geometry/QxPlaneFitting.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#ifdef KM_BENCH_WITH_EIGEN
#include <Eigen/Dense>
#endif

namespace {

// Points scattered about a tilted plane.
std::vector<Qx3DPoint> planeBenchPoints(std::size_t count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-50.0, 50.0);
    std::normal_distribution<double> noise(0.0, 0.1);
    std::vector<Qx3DPoint> points;
    points.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double u = spread(random);
        const double v = spread(random);
        points.emplace_back(u, v, 0.3 * u - 0.2 * v + 4.0 + noise(random));
    }
    return points;
}

void BM_FitPlaneToPoints(benchmark::State& state) {
    const std::vector<Qx3DPoint> points =
        planeBenchPoints(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Qx3DPoint centre, normal, second, third;
        double l1 = 0, l2 = 0, l3 = 0;
        benchmark::DoNotOptimize(
            fitPlaneToPoints(points, centre, normal, second, third, l1, l2, l3));
        benchmark::DoNotOptimize(normal);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitPlaneToPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_EIGEN
// The same work with Eigen: the mean and the covariance over the points
// (one pass each, as fitPlaneToPoints does), then the 3 × 3 solver.
void BM_EigenSelfAdjointPlane(benchmark::State& state) {
    const std::vector<Qx3DPoint> points =
        planeBenchPoints(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Eigen::Vector3d mean = Eigen::Vector3d::Zero();
        for (const Qx3DPoint& p : points)
            mean += Eigen::Vector3d(p.x, p.y, p.z);
        mean /= static_cast<double>(points.size());
        Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
        for (const Qx3DPoint& p : points) {
            const Eigen::Vector3d d = Eigen::Vector3d(p.x, p.y, p.z) - mean;
            covariance.noalias() += d * d.transpose();
        }
        covariance /= static_cast<double>(points.size());
        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
        benchmark::DoNotOptimize(solver.eigenvectors().col(0).eval());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EigenSelfAdjointPlane)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
