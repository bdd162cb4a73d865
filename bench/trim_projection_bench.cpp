// Parameter-space trim curves from model-space ones: 100 curves of about
// 1,000 samples each on a bicubic surface of 10 x 10 spans, threads 1..N
// (sampling and fitting run in parallel per curve, the projection per point).

#include "figures/curves/QxNurbsSurfaceTrimCurves.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveSampling.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int spans = 10;
constexpr int degree = 3;

std::vector<double> clampedKnots(int count) {
    std::vector<double> k(degree + 1, 0.0);
    for (int i = 1; i < count - degree; ++i)
        k.push_back(static_cast<double>(i) / (count - degree));
    k.insert(k.end(), degree + 1, 1.0);
    return k;
}

// A gently waving bicubic over [0, 10]^2.
QxNurbsSurface waveSurface() {
    const int n = spans + degree;
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid.emplace_back(10.0 * i / (n - 1), 10.0 * j / (n - 1),
                              0.6 * std::sin(0.9 * i) * std::cos(0.7 * j), 1.0);
    return QxNurbsSurface(clampedKnots(n), clampedKnots(n), n, n, grid, degree, degree, false,
                          false);
}

// Curve k: a cubic spiral of 60 turns in the parameter square (16 control
// points a turn, radius growing with k), mapped into model space.
std::vector<QxNurbsCurve> spiralCurves(const QxNurbsSurface& s, int count) {
    const int turns = 60;
    const int controlPoints = 16 * turns;
    std::vector<QxNurbsCurve> curves;
    std::vector<double> knots(degree + 1, 0.0);
    for (int i = 1; i < controlPoints - degree; ++i)
        knots.push_back(i);
    knots.insert(knots.end(), degree + 1, static_cast<double>(controlPoints - degree));
    for (int k = 0; k < count; ++k) {
        std::vector<Qx4DPoint> cps;
        for (int i = 0; i < controlPoints; ++i) {
            const double a = 2.0 * M_PI * i / 16.0;
            const double r = 0.1 + 0.3 * (k + static_cast<double>(i) / controlPoints) / count;
            Qx3DPoint p;
            s.getPosition3D(0.5 + r * std::cos(a), 0.5 + r * std::sin(a), p);
            cps.emplace_back(p.x, p.y, p.z, 1.0);
        }
        curves.emplace_back(knots, degree, cps, false);
    }
    return curves;
}

void BM_ProjectTrimCurves(benchmark::State& state) {
    const QxNurbsSurface surface = waveSurface();
    const std::vector<QxNurbsCurve> curves = spiralCurves(surface, 100);
    std::vector<const QxNurbsCurve*> pointers;
    for (const QxNurbsCurve& c : curves)
        pointers.push_back(&c);
    // Samples per curve as the projection takes them.
    std::vector<Qx3DPoint> samples;
    std::vector<double> parameters;
    sampleNurbsCurveByAngle(curves.front(), samples, parameters, M_PI / 24 - 1e-5);
    state.counters["samples"] = static_cast<double>(samples.size());
    const ThreadCount threads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::unique_ptr<QxBSplineCurve>> out;
        projectTrimCurvesToParameterSpace(out, surface, pointers, 24);
        benchmark::DoNotOptimize(out.data());
        int fitted = 0;
        for (const auto& c : out)
            fitted += c ? 1 : 0;
        state.counters["fitted"] = fitted;
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ProjectTrimCurves)
    ->Apply([](benchmark::internal::Benchmark* b) {
        const int most = allThreads();
        for (int t = 1; t < most; t *= 2)
            b->Arg(t);
        b->Arg(most);
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
