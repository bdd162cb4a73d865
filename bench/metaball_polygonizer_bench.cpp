// Polygonizing the metaball field of 10, 100 and 1000 balls at three voxel
// sizes: visited cells and triangles (polygons fanned) per second, and the
// time the polygonizer waits at the end for the normal worker.

#include "bench/bench_busy_cores.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaBallElement.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Balls of radius 2 at a constant density, so that neighbours blend.
std::vector<std::unique_ptr<QxMetaBallElement>> makeBalls(int count) {
    // A fixed seed gives the same balls for a given count, so rows that differ only in voxel size
    // polygonize the same scene.
    std::mt19937 random(12345);
    // The cube grows with the count to hold 27 units of volume per ball: 1000 balls fill a cube of
    // side 30.
    const double side = 3.0 * std::cbrt(static_cast<double>(count));
    std::uniform_real_distribution<double> position(0.0, side);
    std::vector<std::unique_ptr<QxMetaBallElement>> balls;
    for (int n = 0; n < count; ++n) {
        const Qx3DPoint centre(position(random), position(random), position(random));
        balls.push_back(std::make_unique<QxMetaBallElement>(QxMetaBallShape{centre, 2.0},
                                                            QxMetaColour8{255, 255, 255}, nullptr));
    }
    return balls;
}

void polygonizeBalls(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const double voxel = 0.001 * static_cast<double>(state.range(1));
    const auto balls = makeBalls(count);
    // Has to match the side used in makeBalls, or the surface bounds below would not follow the
    // scene.
    const double side = 3.0 * std::cbrt(static_cast<double>(count));
    // The upper corner comes first, then the lower. The margin of 1000 leaves ample room for balls
    // whose field reaches past the cube.
    QxMetaSurface surface(side + 1000.0, side + 1000.0, side + 1000.0, -1000.0, -1000.0, -1000.0);
    surface.setVoxelSize(voxel, voxel, voxel);
    for (const auto& ball : balls) {
        // Upper bounds in b[0] to b[2], lower ones in b[3] to b[5], the same order the box takes.
        double b[6];
        ball->getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        surface.getElementIndex().insert(QxFloatBox{float(b[0]), float(b[1]), float(b[2]),
                                                    float(b[3]), float(b[4]), float(b[5])},
                                         ball.get());
    }

    double stopSeconds = 0.0;
    for (auto _ : state) {
        surface.polygonize();
        // Read after every run and summed, to be averaged below.
        stopSeconds += surface.getLastStopSeconds();
    }
    std::size_t triangles = 0;
    for (const QxMetaCell* cell : surface.getCellIndex().listCells()) {
        for (int p = 0; p < cell->polygonCount; ++p) {
            // A polygon with n corners fans into n - 2 triangles, so a pentagon counts as 3. The
            // subtraction is unsigned and relies on n being at least 2.
            triangles +=
                static_cast<std::size_t>(cell->polygons[static_cast<std::size_t>(p)].count) - 2;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    // Cells and triangles are counted once, after the last run, and multiplied by the iterations,
    // as every run works on unchanged input. kIsRate then divides by the elapsed time.
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(surface.getCellIndex().getCount()) * iterations,
                           benchmark::Counter::kIsRate);
    state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(triangles) * iterations,
                                                       benchmark::Counter::kIsRate);
    // Mean wait per run: 0.02 seconds over 10 runs is reported as 2 ms.
    state.counters["stop_ms"] = 1000.0 * stopSeconds / iterations;
}

} // namespace

// Ball count, voxel size in thousandths.
BENCHMARK(polygonizeBalls)
    ->ArgsProduct({{10, 100, 1000}, {400, 200, 100}})
    ->Unit(benchmark::kMillisecond);

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
