// The exact sweep of a curve along a curve ("挿引" of a curve section on a
// curved path) on a 100-control-point cubic section and a 100-control-point
// cubic path: the surface's control grid is the section's control points
// placed at the path's stations. Beside it OpenCASCADE's GeomFill_Pipe on
// the same two curves (corrected Frenet frame): it approximates the swept
// surface to a tolerance, so the two build different surfaces of the same
// shape kind; the figures compare the cost of a sweep on one input.

#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSweepSurfaces.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#ifdef KM_BENCH_WITH_OCCT
#include "bench_occt_curve.h"
#include <GeomFill_Pipe.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

// An open clamped uniform cubic through the given control points.
QxNurbsCurve curveSweepBenchCurve(const std::vector<Qx3DPoint>& points) {
    const int n = static_cast<int>(points.size());
    const int degree = 3;
    std::vector<double> knots;
    for (int i = 0; i <= degree; ++i)
        knots.push_back(0.0);
    for (int i = 1; i < n - degree; ++i)
        knots.push_back(static_cast<double>(i) / (n - degree));
    for (int i = 0; i <= degree; ++i)
        knots.push_back(1.0);
    std::vector<Qx4DPoint> weighted;
    weighted.reserve(points.size());
    for (const Qx3DPoint& p : points)
        weighted.emplace_back(p.x, p.y, p.z, 1.0);
    return QxNurbsCurve(std::move(knots), degree, std::move(weighted), false);
}

// A wavy section across the start of the path, in the YZ plane.
QxNurbsCurve curveSweepBenchSection(int count) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / (count - 1);
        points.emplace_back(0.0, 4.0 * t - 2.0, 0.3 * std::sin(12.0 * t));
    }
    return curveSweepBenchCurve(points);
}

// A rising, drifting helix of three turns, leaving the origin about +X.
QxNurbsCurve curveSweepBenchPath(int count) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = 6.0 * std::numbers::pi * i / (count - 1);
        points.emplace_back(10.0 * std::sin(a), 10.0 * (1.0 - std::cos(a)) + 2.0 * a, 1.5 * a);
    }
    return curveSweepBenchCurve(points);
}

void BM_SweepCurveAlongCurve(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const QxSweepCurveForm section = sweepCurveForm(curveSweepBenchSection(count));
    const QxSweepCurvePath path = sweepCurvePath(curveSweepBenchPath(count));
    const QxSweepOptions options;
    for (auto _ : state) {
        auto surface = sweepCurveAlongCurve(section, path, options);
        benchmark::DoNotOptimize(surface.get());
        if (!surface)
            state.SkipWithError("no surface");
    }
}
BENCHMARK(BM_SweepCurveAlongCurve)->Arg(100)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OCCT

void BM_OcctGeomFillPipe(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Handle(Geom_BSplineCurve) section =
        benchOcctCurve(curveSweepBenchSection(count));
    const Handle(Geom_BSplineCurve) path = benchOcctCurve(curveSweepBenchPath(count));
    for (auto _ : state) {
        GeomFill_Pipe pipe(path, section, GeomFill_IsCorrectedFrenet);
        pipe.Perform(1e-4, Standard_False);
        if (!pipe.IsDone()) {
            state.SkipWithError("GeomFill_Pipe failed");
            break;
        }
        benchmark::DoNotOptimize(pipe.Surface().get());
    }
}
BENCHMARK(BM_OcctGeomFillPipe)->Arg(100)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
