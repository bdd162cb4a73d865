// Field evaluations per second of the combined metaball field: a cluster of
// balls that all blend (one sum), and clusters of 2 to 8 balls that blend with
// none of the others, where the choice search over the non-blending pairs
// grows exponentially (8 is the worst case the field is expected to meet).
#include "figures/QxGroupNode.h"
#include "figures/QxMetaElement.h"
#include "figures/QxMetaFieldEvaluation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

class Ball final : public QxMetaElement {
public:
    Ball(double cx, double cy, double cz, double radius, QxGroupNode* node)
        : x(cx), y(cy), z(cz), r(radius) {
        group = node;
    }
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = x + r;
        maxY = y + r;
        maxZ = z + r;
        minX = x - r;
        minY = y - r;
        minZ = z - r;
        return true;
    }
    double evaluate(double px, double py, double pz) const override {
        const double q =
            ((px - x) * (px - x) + (py - y) * (py - y) + (pz - z) * (pz - z)) / (r * r);
        if (q > 1.0) {
            return 0.0;
        }
        const double u = 1.0 - q;
        return u * u * u;
    }
    QxGroupNode* getGroup() const override { return group; }

private:
    double x;
    double y;
    double z;
    double r;
};

// `count` overlapping balls around the origin; with `separate` each sits in
// its own boundary group, so no two of them blend.
struct Cluster {
    Cluster(int count, bool separate) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(-0.3, 0.3);
        for (int i = 0; i < count; ++i) {
            groups.push_back(std::make_unique<QxGroupNode>());
            groups.back()->metaballFusion = 1;
            balls.push_back(std::make_unique<Ball>(u(rng), u(rng), u(rng), 1.0,
                                                   separate ? groups.back().get() : nullptr));
            list.push_back(balls.back().get());
        }
        for (int i = 0; i < 256; ++i) {
            points.push_back({static_cast<float>(u(rng)), static_cast<float>(u(rng)),
                              static_cast<float>(u(rng))});
        }
    }
    std::vector<std::unique_ptr<QxGroupNode>> groups;
    std::vector<std::unique_ptr<Ball>> balls;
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

BENCHMARK_MAIN();
