// Ball metaball evaluation per million points: the simple path (no warp,
// weight 1, softness 1), the soft path and the warped path.

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaWarp.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int pointCount = 1000000;

const std::vector<double>& samplePoints() {
    static const std::vector<double> points = [] {
        // The fixed seed gives every benchmark and every run the same points, so the rows can be
        // compared.
        std::mt19937 random(11);
        // The cube is somewhat larger than the ball of radius 1, so only about 30 % of the points
        // (4.19 / 13.82 by volume) fall inside that radius.
        std::uniform_real_distribution<double> coordinate(-1.2, 1.2);
        std::vector<double> p(3 * pointCount);
        for (double& v : p) {
            v = coordinate(random);
        }
        return p;
    }();
    return points;
}

void evaluateAll(benchmark::State& state, const QxMetaBallElement& ball) {
    const std::vector<double>& p = samplePoints();
    for (auto _ : state) {
        // Summing the values and handing over the sum keeps the compiler from dropping the
        // evaluations.
        double sum = 0.0;
        for (int i = 0; i < pointCount; ++i) {
            sum += ball.evaluate(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}

void BM_BallSimple(benchmark::State& state) {
    const QxMetaBallElement ball({Qx3DPoint(0, 0, 0), 1.0}, {255, 255, 255}, nullptr);
    evaluateAll(state, ball);
}

void BM_BallSoft(benchmark::State& state) {
    // Weight 1.5 and softness 0.6 both differ from 1, which keeps this ball off the simple path.
    const QxMetaBallElement ball({Qx3DPoint(0, 0, 0), 1.0, 1.5, 0.6}, {255, 255, 255}, nullptr);
    evaluateAll(state, ball);
}

void BM_BallWarped(benchmark::State& state) {
    QxMetaWarp warp;
    warp.size = {0.9f, 0.9f, 0.9f};
    warp.rotation = {10.0f, 20.0f, 30.0f};
    warp.shear = {0.2f, 0.0f, 0.0f};
    warp.twist = {0.0f, 0.0f, 40.0f};
    warp.taper = {0.0f, 0.0f, 0.3f};
    warp.bend = {0.0f, 30.0f, 0.0f};
    warp.wring = {0.2f, 0.0f, 0.0f};
    // Called after the last parameter is set and before the ball is given the warp.
    warp.rebuild();
    QxMetaBallElement ball({Qx3DPoint(0, 0, 0), 1.0, 1.0, 0.8}, {255, 255, 255}, nullptr);
    // The ball gets only a pointer, so the warp is declared first and outlives it.
    ball.setWarp(&warp);
    evaluateAll(state, ball);
}

} // namespace

BENCHMARK(BM_BallSimple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BallSoft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BallWarped)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
