// Field evaluations per second of the combined metaball field: a cluster of
// balls that all blend (one sum), and clusters of 2 to 8 balls that blend with
// none of the others, where the choice search over the non-blending pairs
// grows exponentially (8 is the worst case the field is expected to meet).
#include "bench/bench_busy_cores.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "metaball/QxMetaBallElement.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// `count` overlapping balls around the origin; with `separate` each sits in
// its own boundary group, so no two of them blend.
struct Cluster {
    Cluster(int count, bool separate) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(-0.3, 0.3);
        for (int i = 0; i < count; ++i) {
            groups.push_back(std::make_unique<QxGroupNode>());
            groups.back()->metaballFusion = 1;
            const Qx3DPoint centre(u(rng), u(rng), u(rng));
            balls.push_back(std::make_unique<QxMetaBallElement>(
                QxMetaBallShape{centre, 1.0}, QxMetaColour8{255, 255, 255}, nullptr));
            balls.back()->group = separate ? groups.back().get() : nullptr;
            list.push_back(balls.back().get());
        }
        for (int i = 0; i < 256; ++i) {
            points.push_back({static_cast<float>(u(rng)), static_cast<float>(u(rng)),
                              static_cast<float>(u(rng))});
        }
    }
    std::vector<std::unique_ptr<QxGroupNode>> groups;
    std::vector<std::unique_ptr<QxMetaBallElement>> balls;
    std::vector<const QxMetaElement*> list;
    std::vector<std::array<float, 3>> points;
};

void evaluate(benchmark::State& state, bool separate, bool withColour) {
    const Cluster cluster(static_cast<int>(state.range(0)), separate);
    const int count = static_cast<int>(cluster.list.size());
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& p = cluster.points[next++ & 255];
        if (withColour) {
            benchmark::DoNotOptimize(
                evaluateFieldSample(0.5, cluster.list.data(), count, p[0], p[1], p[2]));
        } else {
            benchmark::DoNotOptimize(
                evaluateScalarField(0.5, cluster.list.data(), count, p[0], p[1], p[2]));
        }
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BlendingCluster(benchmark::State& state) {
    evaluate(state, false, false);
}
void BM_NonBlendingCluster(benchmark::State& state) {
    evaluate(state, true, false);
}
void BM_NonBlendingClusterCorner(benchmark::State& state) {
    evaluate(state, true, true);
}

BENCHMARK(BM_BlendingCluster)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_NonBlendingCluster)->DenseRange(2, 8, 1);
BENCHMARK(BM_NonBlendingClusterCorner)->Arg(8);

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
