// A spiral of 3.6 million segments (a step of 1 degree over 3 600 000
// degrees) placed and added to the polyline point list, whose chain joining
// looks every new start up among the free ends: segments per second.

#include "commands/QxPolylineShapes.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SpiralIntoPointList(benchmark::State& state) {
    QxSpiralValues values;
    values.radius = 10.0f;
    values.height = 20.0f;
    values.totalAngle = 3600000.0f;
    values.angleStep = 1.0f;
    Qx3DTMatrix placement;
    makeRotationMatrix(placement, 0.1, 0.2, 0.3);
    int segments = 0;
    for (auto _ : state) {
        QxPolylineSink sink(placement);
        generateSpiral(values, sink);
        segments = sink.points().getSegmentCount();
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = segments;
    state.counters["segments/s"] = benchmark::Counter(static_cast<double>(segments) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpiralIntoPointList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
