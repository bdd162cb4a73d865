// Evaluation per million points of the cone and cylinder metaballs (closed
// and as a tube) against the ball's, at softness 1 (the 2/3-power path) and
// 0.7 (the cube-root path), without and with a warp, over points spread
// through and around the elements' field boxes.

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaWarp.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int pointCount = 1000000;

const std::vector<double>& samplePoints() {
    static const std::vector<double> points = [] {
        std::mt19937 random(23);
        std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
        std::vector<double> p(3 * pointCount);
        for (double& v : p)
            v = coordinate(random);
        return p;
    }();
    return points;
}

void evaluateAll(benchmark::State& state, const QxMetaElement& element) {
    const std::vector<double>& p = samplePoints();
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < pointCount; ++i)
            sum += element.evaluate(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}

// range(0): 0 softness 1, 1 softness 0.7; range(1): 1 with a warp that moves and
// stretches.
double softnessOf(const benchmark::State& state) {
    return state.range(0) == 0 ? 1.0 : 0.7;
}

// The placed kinds' common placement: at the origin, turned 10, 20 and 30
// degrees, weight 1, the softness of the row.
QxMetaTurnedValues turnedFor(const benchmark::State& state) {
    return {Qx3DPoint(0, 0, 0), {10.0, 20.0, 30.0}, 1.0, softnessOf(state)};
}

const QxMetaWarp* warpOf(const benchmark::State& state) {
    static const QxMetaWarp warp = [] {
        QxMetaWarp w;
        w.move = {0.5f, 0.0f, 0.0f};
        w.expand = {1.2f, 0.9f, 1.0f};
        w.setSize(4.0f, 4.0f, 5.0f);
        return w;
    }();
    return state.range(1) != 0 ? &warp : nullptr;
}

void BM_Ball(benchmark::State& state) {
    QxMetaBallElement ball({Qx3DPoint(0, 0, 0), 2.5, 1.0, softnessOf(state)}, {255, 255, 255},
                           nullptr);
    ball.setWarp(warpOf(state));
    evaluateAll(state, ball);
}

void BM_Cone(benchmark::State& state) {
    QxMetaConeElement cone(QxMetaAxialShape{turnedFor(state), 2.0, 5.0, 0.8}, {255, 255, 255},
                           nullptr);
    cone.setWarp(warpOf(state));
    evaluateAll(state, cone);
}

void BM_Cylinder(benchmark::State& state) {
    QxMetaCylinderElement cylinder(QxMetaAxialShape{turnedFor(state), 2.0, 5.0, 0.8}, true, true,
                                   {255, 255, 255}, nullptr);
    cylinder.setWarp(warpOf(state));
    evaluateAll(state, cylinder);
}

void BM_Tube(benchmark::State& state) {
    QxMetaCylinderElement tube(QxMetaAxialShape{turnedFor(state), 2.0, 5.0, 0.8}, true, false,
                               {255, 255, 255}, nullptr);
    tube.setWarp(warpOf(state));
    evaluateAll(state, tube);
}

} // namespace

BENCHMARK(BM_Ball)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cone)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cylinder)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tube)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
