// Camera projections per million points: worldToScreen (mouse mapping,
// snapping, picking) and getScreenLine (pick rays), in both projections, with
// the product of a precomputed world-to-screen matrix as the floor.

#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// The benchmarks take their camera from sampleCamera, with argument 0 or 1 switching perspective
// off or on, and make a million projections per iteration. The two that project points share one
// set of samples, so their times compare directly; the ray benchmark steps through screen
// positions instead. Sums handed to DoNotOptimize keep the results in use.
constexpr int pointCount = 1000000;

QxCamera sampleCamera(bool perspective) {
    QxCamera camera;
    Qx3DTMatrix rotation, translation;
    makeRotationMatrix(rotation, 0.3, -0.7, 1.1);
    makeTranslationMatrix(translation, 1.5, -2.0, 0.25);
    camera.setOrientation(translation * rotation);
    camera.perspective = perspective;
    camera.viewAngle2 = -45;
    camera.viewAngle3 = -45;
    camera.setViewportSize(1920, 1080);
    // The sample points lie in the cube from -1 to 1, whose corners are about 1.73 from the
    // origin, so a sphere of radius 2 encloses them.
    camera.setViewRangeBySphere({0, 0, 0}, 2.0, true);
    return camera;
}

const std::vector<Qx3DPoint>& samplePoints() {
    // Built on the first call and shared afterwards. Callers fetch the points before their timed
    // loop, so the generation is not measured.
    static const std::vector<Qx3DPoint> points = [] {
        std::mt19937 engine(7);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        std::vector<Qx3DPoint> p(pointCount);
        for (Qx3DPoint& q : p) {
            // C++ leaves the order of the three draws open, so the points may differ between
            // compilers, though not between runs of one build.
            q.set(value(engine), value(engine), value(engine));
        }
        return p;
    }();
    return points;
}

void BM_WorldToScreen(benchmark::State& state) {
    const QxCamera camera = sampleCamera(state.range(0) != 0);
    const std::vector<Qx3DPoint>& points = samplePoints();
    for (auto _ : state) {
        double sum = 0.0;
        for (const Qx3DPoint& p : points) {
            double x = 0.0, y = 0.0;
            camera.worldToScreen(p, x, y);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_WorldToScreen)->ArgName("perspective")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GetScreenLine(benchmark::State& state) {
    const QxCamera camera = sampleCamera(state.range(0) != 0);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < pointCount; ++i) {
            // Walks the 1920 by 1080 viewport row by row: i = 5000 gives column 1160 of row 2. A
            // million steps end in row 520, so the wrap at 1080 only matters for a pointCount
            // above 2,073,600.
            const Qx3DSegment line = camera.getScreenLine(i % 1920, (i / 1920) % 1080);
            sum += line.getEnd().x - line.getStart().y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_GetScreenLine)->ArgName("perspective")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: one homogeneous product per point with the matrix built once.
void BM_PrecomputedScreenMatrix(benchmark::State& state) {
    const QxCamera camera = sampleCamera(state.range(0) != 0);
    Qx3DTMatrix m;
    // Fetched once outside the loop, so the timed part holds only the product and the division.
    camera.getWorldToScreenMatrix(m);
    const std::vector<Qx3DPoint>& points = samplePoints();
    for (auto _ : state) {
        double sum = 0.0;
        for (const Qx3DPoint& p : points) {
            const double h[4] = {p.x, p.y, p.z, 1.0};
            const auto q = transformHomogeneousPoint(m, h);
            // Screen x and y need the division by the homogeneous coordinate q[3]; the depth q[2]
            // is left out.
            sum += (q[0] + q[1]) / q[3];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_PrecomputedScreenMatrix)
    ->ArgName("perspective")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
