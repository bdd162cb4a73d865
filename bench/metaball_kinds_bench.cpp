// Evaluation per million points of the metaball kinds other than the ball,
// each with softness 1 (the 2/3-power path) and a softer setting (the cube
// root path), over points spread through and around the element's field box.

#include "geometry/Qx3DSegment.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaTorusElement.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int pointCount = 1000000;

const std::vector<double>& samplePoints() {
    static const std::vector<double> points = [] {
        std::mt19937 random(17);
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

double softnessOf(const benchmark::State& state) {
    return state.range(0) == 0 ? 1.0 : 0.6;
}

void BM_Box(benchmark::State& state) {
    const QxMetaBoxElement box(softnessOf(state), 1.0, 4.0, 3.0, 5.0, 1.0, 10.0, 20.0, 30.0,
                               Qx3DPoint(0, 0, 0), 255, 255, 255, nullptr);
    evaluateAll(state, box);
}

void BM_Pyramid(benchmark::State& state) {
    const QxMetaPyramidElement pyramid(softnessOf(state), 1.0, 4.0, 3.0, 5.0, 1.0, 10.0, 20.0,
                                       30.0, Qx3DPoint(0, 0, 0), 255, 255, 255, nullptr);
    evaluateAll(state, pyramid);
}

void BM_Torus(benchmark::State& state) {
    const QxMetaTorusElement torus(1.0, 2.5, 1.0, 10.0, 20.0, 30.0, softnessOf(state),
                                   Qx3DPoint(0, 0, 0), 255, 255, 255, nullptr);
    evaluateAll(state, torus);
}

void BM_Segment(benchmark::State& state) {
    const QxMetaLineElement segment(1.0, 1.5, softnessOf(state), 1.0,
                                    Qx3DSegment(Qx3DPoint(-2, -1, 0), Qx3DPoint(2, 1, 0.5)), 255,
                                    255, 255, nullptr);
    evaluateAll(state, segment);
}

} // namespace

BENCHMARK(BM_Box)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pyramid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Torus)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Segment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
