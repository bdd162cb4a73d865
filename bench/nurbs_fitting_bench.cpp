// Curves through and near points, and points onto surfaces: open against
// closed cubic interpolation (the closed case solves a dense system, so its
// cubic cost shows), fitting sampled points to 1e-3 (OpenCASCADE's
// GeomAPI_PointsToBSpline on the same points as a peer), and the projection
// of 10^4 points onto a bicubic surface of 20 x 20 spans (peer:
// GeomAPI_ProjectPointOnSurf, one point at a time).

#include "bench/bench_wavy_surface.h"
#include "nurbs/QxCurveFitting.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSurfaceProjection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#ifdef KM_BENCH_WITH_OCCT
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

// Feeds generated point sets to interpolation, fitting and surface projection, and to the
// OpenCASCADE peers of the last two. The inputs come from closed formulas or a fixed seed and are
// built before the loops, so a peer sees the same points as the kernel. Result objects are
// declared outside the loops and reused by later iterations. The counters report the outcome
// beside the time: how many control points a fit needed, or how many points the peer could
// project.
constexpr int degree = 3;

// A closed wavy loop sampled at `count` points.
std::vector<Qx3DPoint> loopPoints(int count) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < count; ++i) {
        // Dividing by `count` leaves out t = 2 pi, which would repeat the first point: four
        // samples lie at 0, 90, 180 and 270 degrees. The open benchmark uses the same points and
        // leaves that last gap unjoined.
        const double t = 2.0 * M_PI * i / count;
        points.emplace_back(std::cos(t) * (1.0 + 0.2 * std::sin(7.0 * t)), std::sin(t),
                            0.3 * std::cos(3.0 * t));
    }
    return points;
}

void BM_InterpolateOpen(benchmark::State& state) {
    const std::vector<Qx3DPoint> points = loopPoints(static_cast<int>(state.range(0)));
    QxNurbsCurve curve;
    for (auto _ : state) {
        benchmark::DoNotOptimize(interpolatePointsWithCurve(points, curve, false));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InterpolateOpen)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_InterpolateClosed(benchmark::State& state) {
    const std::vector<Qx3DPoint> points = loopPoints(static_cast<int>(state.range(0)));
    QxNurbsCurve curve;
    for (auto _ : state) {
        benchmark::DoNotOptimize(interpolatePointsWithCurve(points, curve, true));
    }
    // Items are points, so growth beyond linear shows as a falling rate: with cubic cost, ten
    // times the points take 1,000 times as long and the rate drops to a hundredth.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InterpolateClosed)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// An animation-like curve sampled densely.
std::vector<Qx3DPoint> sampledPoints(int count) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 includes both ends, 0 and 10. It needs at least two points, since
        // a count of 1 would give 0 / 0.
        const double t = 10.0 * i / (count - 1);
        points.emplace_back(t, std::sin(t) * std::exp(-0.1 * t), 0.5 * std::cos(0.7 * t));
    }
    return points;
}

void BM_FitCurve(benchmark::State& state) {
    const std::vector<Qx3DPoint> points = sampledPoints(static_cast<int>(state.range(0)));
    QxNurbsCurve curve;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fitCurveToPoints(curve, points, false, 1e-3));
    }
    // Read after the loop, so it describes the last fit. Compare it with the peer's counter of the
    // same name, as a faster fit may use more control points.
    state.counters["control points"] = static_cast<double>(curve.getControlPointCount());
}
BENCHMARK(BM_FitCurve)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

constexpr int surfaceSpans = 20;
// 20 spans + 3 = 23 control points per direction, 529 in all.
constexpr int surfaceCount = surfaceSpans + degree;

// Control points of a wavy bicubic height field over the unit square, u fastest.
std::vector<Qx3DPoint> surfacePoles() {
    std::vector<Qx3DPoint> poles;
    for (int j = 0; j < surfaceCount; ++j) {
        for (int i = 0; i < surfaceCount; ++i) {
            // Dividing by surfaceCount - 1 puts the outer control points exactly on 0 and 1.
            const double x = static_cast<double>(i) / (surfaceCount - 1);
            const double y = static_cast<double>(j) / (surfaceCount - 1);
            poles.emplace_back(x, y, benchWavyHeight(x, y));
        }
    }
    return poles;
}

// Points scattered over and around the surface.
std::vector<Qx3DPoint> queryPoints(int count) {
    std::mt19937 rng(2);
    // The range exceeds the unit square by 0.05 on each side, so about 17% of the points lie
    // beyond an edge and also exercise projection near the border.
    std::uniform_real_distribution<double> xy(-0.05, 1.05);
    std::uniform_real_distribution<double> z(-0.3, 0.3);
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(xy(rng), xy(rng), z(rng));
    }
    return points;
}

void BM_ProjectPointsOntoSurface(benchmark::State& state) {
    std::vector<Qx4DPoint> grid;
    for (const Qx3DPoint& p : surfacePoles()) {
        // With every weight 1 the homogeneous coordinates equal the plain ones, so the peer can be
        // built without weights.
        grid.emplace_back(p.x, p.y, p.z, 1.0);
    }
    const QxNurbsSurface surface(benchClampedKnots(degree, surfaceSpans),
                                 benchClampedKnots(degree, surfaceSpans), surfaceCount,
                                 surfaceCount, grid, degree, degree, false, false);
    const std::vector<Qx3DPoint> points = queryPoints(10000);
    std::vector<double> u;
    std::vector<double> v;
    std::vector<bool> found;
    for (auto _ : state) {
        projectPointsOntoSurface(u, v, found, points, surface);
        benchmark::DoNotOptimize(u.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_ProjectPointsOntoSurface)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_OCCT

void BM_OcctPointsToBSpline(benchmark::State& state) {
    const std::vector<Qx3DPoint> points = sampledPoints(static_cast<int>(state.range(0)));
    TColgp_Array1OfPnt array(1, static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        array.SetValue(static_cast<int>(i) + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
    }
    int poles = 0;
    for (auto _ : state) {
        // Degrees 3 to 8 are allowed, with C2 continuity and the tolerance used in BM_FitCurve.
        // The peer may thus pick a higher degree than 3, which matters when control point counts
        // are compared.
        GeomAPI_PointsToBSpline fit(array, 3, 8, GeomAbs_C2, 1e-3);
        // A failed fit reports -1, which cannot be mistaken for a real count.
        poles = fit.IsDone() ? fit.Curve()->NbPoles() : -1;
        benchmark::DoNotOptimize(poles);
    }
    state.counters["control points"] = poles;
}
BENCHMARK(BM_OcctPointsToBSpline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OcctProjectPointsOntoSurface(benchmark::State& state) {
    const std::vector<Qx3DPoint> data = surfacePoles();
    TColgp_Array2OfPnt poles(1, surfaceCount, 1, surfaceCount);
    for (int j = 0; j < surfaceCount; ++j) {
        for (int i = 0; i < surfaceCount; ++i) {
            // Relies on the order of surfacePoles, with i running fastest.
            const Qx3DPoint& p = data[i + surfaceCount * j];
            poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
        }
    }
    TColStd_Array1OfReal knots(1, surfaceSpans + 1);
    TColStd_Array1OfInteger mults(1, surfaceSpans + 1);
    for (int i = 0; i <= surfaceSpans; ++i) {
        knots.SetValue(i + 1, static_cast<double>(i) / surfaceSpans);
        // The end knots count four times and the 19 inner ones once: 4 + 19 + 4 = 27, which is
        // surfaceCount + degree + 1.
        mults.SetValue(i + 1, i == 0 || i == surfaceSpans ? degree + 1 : 1);
    }
    const Handle(Geom_BSplineSurface) surface =
        new Geom_BSplineSurface(poles, knots, knots, mults, mults, degree, degree);
    const std::vector<Qx3DPoint> points = queryPoints(10000);
    GeomAPI_ProjectPointOnSurf projector;
    // The surface and its parameter range are set once, outside the timing; Perform then changes
    // only the point.
    projector.Init(surface, 0.0, 1.0, 0.0, 1.0);
    int found = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter reports a single pass, at most 10,000, and not a sum
        // over iterations.
        found = 0;
        for (const Qx3DPoint& p : points) {
            projector.Perform(gp_Pnt(p.x, p.y, p.z));
            // The projector looks for perpendicular feet within the range, so a point beyond an
            // edge may have none.
            found += projector.NbPoints() > 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
    state.counters["found"] = found;
}
BENCHMARK(BM_OcctProjectPointsOntoSurface)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace

BENCHMARK_MAIN();
