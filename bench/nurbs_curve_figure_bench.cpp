// The curve figure's drawing polyline (updateDrawPoints): 1,000 and 100,000
// spans of a rational cubic at precision 10, on 1 .. N threads, and 1,000
// short cubics one after the other; with SISL installed, the same parameters
// evaluated by s1227 (left) and s1221 (right).

#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_SISL
#include <sisl.h>
#endif

namespace {

// Times the refilling of a figure's drawPoints for one long curve and for a thousand short ones,
// and optionally SISL evaluators on the long curve. makeCurve supplies the same curve to the
// figure and to SISL, so rows with equal span counts can be compared. Curves and figures are built
// before the timed loops. Items are polyline points, spans * precision + 1 per curve, which puts
// the rates of all benchmarks in the same unit.
constexpr int precision = 10;
constexpr int degree = 3;

// An open rational cubic of `spans` spans winding along x.
QxNurbsCurve* makeCurve(int spans) {
    // A clamped curve needs spans + degree control points and degree + 1 more knots than points:
    // 1,000 spans give 1,003 points and 1,007 knots.
    const int n = spans + degree;
    std::vector<Qx4DPoint> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double w = 1.0 + 0.25 * (i % 3);
        // Points are stored homogeneous, with x, y and z already multiplied by w. The weights
        // cycle through 1, 1.25 and 1.5, so the curve is truly rational.
        points.emplace_back(i * 0.1 * w, std::sin(i * 0.3) * w, std::cos(i * 0.2) * w, w);
    }
    // Three extra knots at each end plus the loop's own 0 and `spans` give end multiplicity 4: two
    // spans yield 0 0 0 0 1 2 2 2 2.
    std::vector<double> knots(degree, 0.0);
    for (int i = 0; i <= spans; ++i)
        knots.push_back(i);
    knots.insert(knots.end(), degree, static_cast<double>(spans));
    auto* curve = new QxNurbsCurve();
    curve->init(degree, std::move(knots), std::move(points), false, false);
    return curve;
}

void BM_UpdateDrawPoints(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    QxNurbsCurveFigure figure(makeCurve(spans), nullptr);
    figure.drawPrecision = precision;
    // A named object, so it lives until the function returns; an unnamed temporary would be gone
    // before the loop starts.
    const ThreadCount guard(threads);
    for (auto _ : state) {
        figure.updateDrawPoints();
        benchmark::DoNotOptimize(figure.drawPoints.data());
    }
    state.SetItemsProcessed(state.iterations() *
                            (static_cast<std::int64_t>(spans) * precision + 1));
}

void spanThreadArgs(benchmark::internal::Benchmark* b) {
    const int most = allThreads();
    for (int spans : {1000, 100000}) {
        // Powers of two strictly below the maximum, which is then added once: 12 threads give 1,
        // 2, 4, 8, 12, and 8 give 1, 2, 4, 8 without a duplicate row.
        for (int t = 1; t < most; t *= 2)
            b->Args({spans, t});
        b->Args({spans, most});
    }
}

// Wall-clock time, because the main thread's CPU time would miss work done on other threads.
BENCHMARK(BM_UpdateDrawPoints)->Apply(spanThreadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many short curves, as a document holds them: 1,000 cubics of 8 control
// points (5 spans) at precision 10, one after the other on one thread.
void BM_SmallCurvesDrawPoints(benchmark::State& state) {
    constexpr int curves = 1000;
    std::vector<std::unique_ptr<QxNurbsCurveFigure>> figures;
    for (int n = 0; n < curves; ++n) {
        std::vector<Qx4DPoint> points;
        // `n` shifts the cosine's phase and the z height, so the curves differ from each other.
        for (int i = 0; i < 8; ++i)
            points.emplace_back(i, std::cos(i * 0.5 + n), 0.01 * n, 1.0);
        figures.push_back(std::make_unique<QxNurbsCurveFigure>(
            new QxNurbsCurve({0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5}, 3, std::move(points), false),
            nullptr));
        figures.back()->drawPrecision = precision;
    }
    const ThreadCount guard(1);
    for (auto _ : state) {
        for (const auto& figure : figures) {
            figure->updateDrawPoints();
            benchmark::DoNotOptimize(figure->drawPoints.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * curves * (5 * precision + 1));
}
BENCHMARK(BM_SmallCurvesDrawPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_SISL
// The same parameters as updateDrawPoints into a float polyline; SISL is
// serial, so compare it with the 1-thread rows.
template <void (*Evaluate)(SISLCurve*, int, double, int*, double[], int*)>
void BM_SislEvaluation(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    std::unique_ptr<QxNurbsCurve> curve(makeCurve(spans));
    std::vector<double> knots = curve->getKnotVector();
    std::vector<double> coefs;
    for (const Qx4DPoint& p : curve->getControlPoints())
        coefs.insert(coefs.end(), {p.x, p.y, p.z, p.w});
    // SISL takes the order, degree + 1. Kind 2 is a rational curve with four homogeneous values
    // per point, while the dimension, 3, leaves the weight out; the final 1 makes SISL copy both
    // arrays.
    SISLCurve* sisl = newCurve(static_cast<int>(curve->getControlPointCount()), degree + 1,
                               knots.data(), coefs.data(), 2, 3, 1);
    std::vector<float> out((static_cast<std::size_t>(spans) * precision + 1) * 3);
    for (auto _ : state) {
        // SISL reads and updates this knot index as a starting guess for the next call. Resetting
        // it makes each pass begin alike.
        int left = 0;
        std::size_t w = 0;
        for (int s = 0; s < spans; ++s) {
            const double ta = knots[static_cast<std::size_t>(degree + s)];
            const double tb = knots[static_cast<std::size_t>(degree + s + 1)];
            // Each span leaves its end to the next one, and only the last adds its own, so no
            // joint is evaluated twice and `w` ends exactly at out.size().
            const int count = s == spans - 1 ? precision + 1 : precision;
            for (int k = 0; k < count; ++k) {
                double p[3];
                int stat = 0;
                // Derivative order 0 writes the position alone, so three doubles suffice. With
                // knots 4 and 5, k = 3 evaluates at 4.3.
                Evaluate(sisl, 0, k * (tb - ta) / precision + ta, &left, p, &stat);
                out[w++] = static_cast<float>(p[0]);
                out[w++] = static_cast<float>(p[1]);
                out[w++] = static_cast<float>(p[2]);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    freeCurve(sisl);
    state.SetItemsProcessed(state.iterations() *
                            (static_cast<std::int64_t>(spans) * precision + 1));
}

BENCHMARK_TEMPLATE(BM_SislEvaluation, s1227)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SislEvaluation, s1221)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
