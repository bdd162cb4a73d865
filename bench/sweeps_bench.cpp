// The sweeps' builds on large input: the linear extrusion and the revolve of
// a closed polyline of 10^4 segments in 100 steps (triangles per second, caps
// and end faces included) and of an open cubic curve of 10^3 control points
// into a surface, and the loft of 100 curves of 10^3 control points whose
// knot vectors differ (knot unification, degree raising and the cubic
// interpolation across).

#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "operations/QxLinearExtrude.h"
#include "operations/QxLoft.h"
#include "operations/QxRevolve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// A closed wavy ring of `segments` segments around (5, 0, 0) in the plane y = 0.
std::unique_ptr<QxPolylineFigure> sweepsBenchRing(int segments) {
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const double a = 2.0 * std::numbers::pi * (i % segments) / segments;
        const double r = 1.0 + 0.1 * std::sin(40.0 * a);
        points.emplace_back(5.0 + r * std::cos(a), 0.0, r * std::sin(a));
    }
    QxPointList list;
    list.setPoints(points);
    return std::make_unique<QxPolylineFigure>(list, nullptr);
}

// An open clamped cubic of `count` control points, uniform knots; `shift`
// moves its inner knots so that curves of one loft have different knots.
QxNurbsCurve sweepsBenchCurve(int count, double y, double shift) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(5.0 + 0.01 * i, y, 0.3 * std::sin(0.05 * i + y), 1.0);
    const int degree = 3;
    std::vector<double> knots(static_cast<std::size_t>(degree + 1), 0.0);
    const int inner = count - degree - 1;
    for (int k = 1; k <= inner; ++k)
        knots.push_back(std::min(0.999, (k + shift) / (inner + 1)));
    knots.insert(knots.end(), static_cast<std::size_t>(degree + 1), 1.0);
    return QxNurbsCurve(knots, degree, points, false);
}

std::int64_t sweepsBenchTriangles(const QxModelFigure* figure) {
    const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(figure);
    return mesh != nullptr ? mesh->getTriangleCount() : 0;
}

void BM_ExtrudePolyline(benchmark::State& state) {
    const auto ring = sweepsBenchRing(static_cast<int>(state.range(0)));
    QxLinearSweep sweep;
    sweep.vector = {0, 5, 0};
    sweep.centre = {5, 0, 0};
    sweep.divisions = static_cast<int>(state.range(1));
    sweep.scale = 0.5;
    sweep.angleDegrees = 90.0;
    std::int64_t triangles = 0;
    for (auto _ : state) {
        const std::unique_ptr<QxModelFigure> made = extrudeFigure(*ring, sweep, nullptr);
        triangles = sweepsBenchTriangles(made.get());
        benchmark::DoNotOptimize(made.get());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_ExtrudePolyline)->Args({10000, 100})->Unit(benchmark::kMillisecond);

void BM_RevolvePolyline(benchmark::State& state) {
    const auto ring = sweepsBenchRing(static_cast<int>(state.range(0)));
    QxRevolveSweep sweep;
    sweep.axisDirection = {0, 0, 1};
    sweep.angleDegrees = 270.0;
    sweep.divisions = static_cast<int>(state.range(1));
    sweep.endFaces = true;
    std::int64_t triangles = 0;
    for (auto _ : state) {
        const std::unique_ptr<QxModelFigure> made = revolveFigure(*ring, sweep, nullptr);
        triangles = sweepsBenchTriangles(made.get());
        benchmark::DoNotOptimize(made.get());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_RevolvePolyline)->Args({10000, 100})->Unit(benchmark::kMillisecond);

void BM_ExtrudeCurve(benchmark::State& state) {
    const QxNurbsCurve curve = sweepsBenchCurve(static_cast<int>(state.range(0)), 0.0, 0.0);
    QxLinearSweep sweep;
    sweep.vector = {0, 5, 0};
    sweep.centre = {5, 0, 0};
    sweep.divisions = 100;
    for (auto _ : state) {
        auto made = extrudeCurveToSurface(curve, sweep, nullptr, nullptr);
        benchmark::DoNotOptimize(made.get());
    }
}
BENCHMARK(BM_ExtrudeCurve)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RevolveCurve(benchmark::State& state) {
    const QxNurbsCurve curve = sweepsBenchCurve(static_cast<int>(state.range(0)), 0.0, 0.0);
    QxRevolveSweep sweep;
    sweep.axisDirection = {0, 0, 1};
    sweep.divisions = 100;
    for (auto _ : state) {
        auto made = revolveCurveToSurface(curve, sweep, nullptr, nullptr);
        benchmark::DoNotOptimize(made.get());
    }
}
BENCHMARK(BM_RevolveCurve)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoftCurves(benchmark::State& state) {
    std::vector<QxNurbsCurve> curves;
    const int count = static_cast<int>(state.range(0));
    for (int c = 0; c < count; ++c)
        curves.push_back(sweepsBenchCurve(static_cast<int>(state.range(1)), 0.1 * c,
                                          0.25 * (c % 3)));
    std::vector<const QxNurbsCurve*> list;
    for (const QxNurbsCurve& curve : curves)
        list.push_back(&curve);
    bool built = false;
    for (auto _ : state) {
        QxNurbsSurface surface;
        built = buildLoftSurface(list, false, surface);
        benchmark::DoNotOptimize(&surface);
    }
    if (!built)
        state.SkipWithError("the loft was refused");
}
BENCHMARK(BM_LoftCurves)->Args({100, 1000})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
