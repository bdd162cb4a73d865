// Tolerance queries of the 3D point index on 10^6 points: spread uniformly in
// a cube, and lying on a plane across the scan axis (every point shares one
// scan-axis key range, the worst case for a one-axis scan).
#include "geometry/QxPointIndex.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1000000;

struct Cloud {
    QxPointIndex index;
    std::vector<Qx3DPoint> queries;
};

// flat: x spreads 1000 wide, y and z only 10, and all points lie in a few
// planes x = const, so a query's x slice holds a whole plane.
std::unique_ptr<Cloud> makeCloud(bool flat) {
    auto cloud = std::make_unique<Cloud>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < kPoints; ++i) {
        const double x = flat ? 10.0 * (i % 100) : 1000.0 * u(rng);
        const double y = flat ? 10.0 * u(rng) : 1000.0 * u(rng);
        const double z = flat ? 10.0 * u(rng) : 1000.0 * u(rng);
        cloud->index.insert(x, y, z, i);
        if (i % 1000 == 0) {
            cloud->queries.emplace_back(x, y, z);
        }
    }
    return cloud;
}

void queries(benchmark::State& state, bool flat) {
    const std::unique_ptr<Cloud> cloud = makeCloud(flat);
    std::vector<QxPointIndexValue> out;
    std::size_t q = 0;
    for (auto _ : state) {
        out.clear();
        cloud->index.findAllWithin(cloud->queries[q], 5e-5, out);
        benchmark::DoNotOptimize(out.data());
        q = (q + 1) % cloud->queries.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PointIndexUniform(benchmark::State& state) {
    queries(state, false);
}
void BM_PointIndexPlaneAcrossScanAxis(benchmark::State& state) {
    queries(state, true);
}

BENCHMARK(BM_PointIndexUniform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointIndexPlaneAcrossScanAxis)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
