// Evaluation per million points of the cone and cylinder metaballs (closed
// and as a tube) against the ball's, at softness 1 (the 2/3-power path) and
// 0.7 (the cube-root path), without and with a warp, over points spread
// through and around the elements' field boxes.

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaWarp.h"

#include "bench/bench_metaball_points.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int pointCount = 1000000;

const std::vector<double>& samplePoints() {
    static const std::vector<double> points = benchUniformPoints(23, pointCount, 3.0);
    return points;
}

// Through the element interface, as the field calls it.
void evaluateAll(benchmark::State& state, const QxMetaElement& element) {
    benchEvaluateAll<QxMetaElement>(state, element, samplePoints());
}

// range(1): 1 with a warp that moves and stretches.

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
    QxMetaBallElement ball({Qx3DPoint(0, 0, 0), 2.5, 1.0, benchMetaSoftness(state)},
                           {255, 255, 255}, nullptr);
    ball.setWarp(warpOf(state));
    evaluateAll(state, ball);
}

void BM_Cone(benchmark::State& state) {
    QxMetaConeElement cone(QxMetaAxialShape{benchMetaTurned(state), 2.0, 5.0, 0.8}, {255, 255, 255},
                           nullptr);
    cone.setWarp(warpOf(state));
    evaluateAll(state, cone);
}

void BM_Cylinder(benchmark::State& state) {
    QxMetaCylinderElement cylinder(QxMetaAxialShape{benchMetaTurned(state), 2.0, 5.0, 0.8}, true,
                                   true, {255, 255, 255}, nullptr);
    cylinder.setWarp(warpOf(state));
    evaluateAll(state, cylinder);
}

void BM_Tube(benchmark::State& state) {
    QxMetaCylinderElement tube(QxMetaAxialShape{benchMetaTurned(state), 2.0, 5.0, 0.8}, true, false,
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
