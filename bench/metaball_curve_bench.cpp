// Curve metaball: evaluation per million points (softness 1 and 0.7) against
// the ball's, the arc approximation for 10, 100 and 1,000 spans on one
// thread and on all, and the one-parameter biarc fit against cminpack's
// lmdif when it is installed.

#include "metaball/QxBiarcFitting.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaCurveElement.h"

#include "bench/bench_metaball_points.h"
#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#ifdef KM_HAVE_CMINPACK
#include <cminpack.h>
#endif

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Times four kinds of work on the curve metaball: field evaluation, with a ball as the yardstick,
// rebuilding the arc approximation, and the biarc fit inside a single interval. The evaluation
// runs draw on one shared point cloud, so their times differ by element and not by input. A curve
// element is built from a helix and has its approximation rebuilt before the points are evaluated;
// only the rebuild benchmark puts that step inside the timed loop. Both fitting benchmarks solve
// the same residual from the same starting value.
constexpr int pointCount = 1000000;

// A cubic helix of the given number of uniform spans, radius 5, one turn per
// 10 spans, rising 1 per span.
QxNurbsCurve helix(int spans) {
    const int degree = 3;
    // A clamped curve needs count + degree + 1 knots. With 10 spans there are 13 control points
    // and 3 + 11 + 3 = 17 knots; the loop adds the first and last knot once more, which brings
    // each end to multiplicity 4.
    const int count = spans + degree;
    std::vector<double> knots(degree, 0.0);
    for (int i = 0; i <= spans; ++i)
        knots.push_back(double(i));
    knots.insert(knots.end(), degree, double(spans));
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 10.0;
        // These are control points with weight 1, so the curve runs slightly inside radius 5.
        points.emplace_back(5.0 * std::cos(angle), 5.0 * std::sin(angle), double(i), 1.0);
    }
    return QxNurbsCurve(std::move(knots), degree, std::move(points), false);
}

// Points spread over the box of the first 10 spans of the helix.
const std::vector<double>& samplePoints() {
    static const std::vector<double> points = [] {
        // The fixed seed repeats the same cloud in every run, and the static keeps its generation
        // to the first call.
        std::mt19937 random(17);
        std::uniform_real_distribution<double> xy(-7.0, 7.0);
        std::uniform_real_distribution<double> z(-1.0, 12.0);
        std::vector<double> p(3 * pointCount);
        for (int i = 0; i < pointCount; ++i) {
            // Coordinates are interleaved as x, y, z, so point i starts at index 3 * i.
            p[3 * i] = xy(random);
            p[3 * i + 1] = xy(random);
            p[3 * i + 2] = z(random);
        }
        return p;
    }();
    return points;
}

template <class Element> void evaluateAll(benchmark::State& state, const Element& element) {
    benchEvaluateAll(state, element, samplePoints());
}

void BM_CurveEvaluate(benchmark::State& state) {
    const double softness = state.range(0) / 100.0;
    QxMetaCurveElement element({2.0, 1.0, softness}, helix(10), {255, 255, 255});
    // Done once ahead of the timing, so the figures cover evaluation alone.
    element.rebuildApproximation();
    evaluateAll(state, element);
}
BENCHMARK(BM_CurveEvaluate)->Arg(100)->Arg(70)->Unit(benchmark::kMillisecond);

void BM_BallEvaluate(benchmark::State& state) {
    const double softness = state.range(0) / 100.0;
    // The centre lies on the helix axis, halfway up the first 10 spans.
    QxMetaBallElement ball({Qx3DPoint(0, 0, 5), 6.0, 1.0, softness}, {255, 255, 255}, nullptr);
    evaluateAll(state, ball);
}
BENCHMARK(BM_BallEvaluate)->Arg(100)->Arg(70)->Unit(benchmark::kMillisecond);

// Evaluation cost grows with the arcs: 100,000 points near a helix of n spans.
void BM_CurveEvaluateSpans(benchmark::State& state) {
    const int spans = int(state.range(0));
    QxMetaCurveElement element({2.0}, helix(spans), {255, 255, 255});
    element.rebuildApproximation();
    const std::vector<double>& p = samplePoints();
    // The same first tenth of the points serves every span count. They stay below z = 12 while the
    // control points of 1000 spans climb to 1002, so a longer helix adds arcs mostly far from the
    // points.
    const int count = pointCount / 10;
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < count; ++i)
            sum += element.evaluate(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        // Using the sum keeps the compiler from dropping the evaluations.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CurveEvaluateSpans)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// range(0) spans, range(1) threads.
void BM_RebuildApproximation(benchmark::State& state) {
    QxMetaCurveElement element({2.0}, helix(int(state.range(0))), {255, 255, 255});
    // Must stay in scope for the whole loop, as the thread setting is tied to this object.
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        element.rebuildApproximation();
        benchmark::DoNotOptimize(element.getApproximation().entryCount());
    }
}
// Real time is used because the default CPU time covers just the main thread and would miss work
// done by the others.
BENCHMARK(BM_RebuildApproximation)
    ->ArgsProduct({{10, 100, 1000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One interval of a radius-5 quarter circle.
QxBiarcResidual quarterCircleResidual() {
    std::array<Qx3DPoint, 4> samples;
    // A quarter of the quarter circle, 22.5 degrees. The samples sit at 20, 40, 60 and 80 percent
    // of it, at 4.5, 9, 13.5 and 18 degrees, so neither end point is sampled.
    const double sweep = std::numbers::pi / 8;
    for (int m = 0; m < 4; ++m) {
        const double a = (m + 1) * 0.2 * sweep;
        samples[m] = Qx3DPoint(5 * std::cos(a), 5 * std::sin(a), 0.1 * a);
    }
    return QxBiarcResidual(Qx3DPoint(5, 0, 0), Qx3DPoint(0, 1, 0),
                           Qx3DPoint(5 * std::cos(sweep), 5 * std::sin(sweep), 0.1 * sweep),
                           Qx3DPoint(-std::sin(sweep), std::cos(sweep), 0).normalized(), samples);
}

void BM_BiarcSolveLeastSquares(benchmark::State& state) {
    const QxBiarcResidual residual = quarterCircleResidual();
    for (auto _ : state) {
        // Starts over from half of alphaMax each time, so that no solve begins at the previous
        // answer and finishes early.
        std::vector<double> x = {0.5 * residual.alphaMax()};
        benchmark::DoNotOptimize(solveLeastSquares(x, residual));
        benchmark::DoNotOptimize(x[0]);
    }
}
BENCHMARK(BM_BiarcSolveLeastSquares);

#ifdef KM_HAVE_CMINPACK
// Adapter from lmdif's callback to the residual object passed through the void pointer. Returning
// 0 lets the solver continue; a negative value would stop it.
int biarcResiduals(void* p, int, int, const double* x, double* fvec, int) {
    const auto& residual = *static_cast<const QxBiarcResidual*>(p);
    std::vector<double> out(4);
    residual.evaluate(out, {x[0]});
    for (int i = 0; i < 4; ++i)
        fvec[i] = out[i];
    return 0;
}

void BM_BiarcLmdif(benchmark::State& state) {
    QxBiarcResidual residual = quarterCircleResidual();
    for (auto _ : state) {
        double x = 0.5 * residual.alphaMax();
        double fvec[4];
        int iwa[1];
        // lmdif1 asks for at least m * n + 5 * n + m doubles of workspace: with 4 residuals and 1
        // unknown, 4 + 5 + 4 = 13.
        double wa[4 * 1 + 5 * 1 + 4];
        benchmark::DoNotOptimize(lmdif1(biarcResiduals, &residual, 4, 1, &x, fvec, 1e-10, iwa, wa,
                                        int(sizeof wa / sizeof wa[0])));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_BiarcLmdif);
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
