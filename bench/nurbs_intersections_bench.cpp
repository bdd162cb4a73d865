// Intersections of the curve kernel: a cubic curve of 20 spans against a
// bicubic surface of 20 x 20 spans by the Newton driver (OpenCASCADE's
// GeomAPI_IntCS on the same data as a peer), and line-surface rays per
// second by Bezier clipping on a 10 x 10-span surface.

#include "bench/bench_wavy_surface.h"
#include "geometry/Qx3DSegment.h"
#include "nurbs/QxBezierClipping.h"
#include "nurbs/QxNewtonIntersections.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#ifdef KM_BENCH_WITH_OCCT
#include <GeomAPI_IntCS.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

// Times intersections on shapes sampled from one wavy height field. Control points are generated
// as plain data first, then turned into kernel or OpenCASCADE objects, so both libraries see the
// same poles and knots. Each benchmark builds its shapes before its timed loop, so only the
// intersection calls are measured, and publishes its result counts as counters after the loop. The
// counters let a reader check that the peers find comparable numbers of points before comparing
// times.
constexpr int degree = 3;

// A wavy bicubic height field over the unit square.
struct TestSurface {
    int spans;
    // Control points per direction: a clamped vector with simple interior knots needs spans +
    // degree, so 20 spans give 23, or 529 points in the grid.
    int count;
    std::vector<Qx3DPoint> points; // u fastest
};

TestSurface makeSurfaceData(int spans) {
    TestSurface s{spans, spans + degree, {}};
    for (int j = 0; j < s.count; ++j) {
        for (int i = 0; i < s.count; ++i) {
            // Dividing by count - 1 puts the first and last points exactly on 0 and 1, so the
            // clamped patch reaches the edges of the unit square.
            const double x = static_cast<double>(i) / (s.count - 1);
            const double y = static_cast<double>(j) / (s.count - 1);
            s.points.emplace_back(x, y, benchWavyHeight(x, y));
        }
    }
    return s;
}

QxNurbsSurface makeSurface(const TestSurface& s) {
    std::vector<Qx4DPoint> grid;
    for (const Qx3DPoint& p : s.points) {
        // With weight 1 the homogeneous coordinates equal the Cartesian ones; any other weight
        // would require multiplying x, y and z by it.
        grid.emplace_back(p.x, p.y, p.z, 1.0);
    }
    return QxNurbsSurface(benchClampedKnots(degree, s.spans), benchClampedKnots(degree, s.spans),
                          s.count, s.count, grid, degree, degree, false, false);
}

// A cubic curve across the surface's diagonal that crosses it many times.
std::vector<Qx3DPoint> makeCurvePoints(int spans) {
    std::vector<Qx3DPoint> points;
    const int count = spans + degree;
    for (int i = 0; i < count; ++i) {
        const double s = 0.05 + 0.9 * i / (count - 1);
        // For 20 spans the angle runs to 1.3 * 22 = 28.6 radians, about four and a half waves of
        // height, while x stays in 0.05 to 0.95 and y in 0.32 to 0.68, inside the surface's
        // square.
        points.emplace_back(s, 0.3 + 0.4 * s, 0.4 * std::cos(1.3 * i));
    }
    return points;
}

QxNurbsCurve makeCurve(const std::vector<Qx3DPoint>& points, int spans) {
    std::vector<Qx4DPoint> h;
    for (const Qx3DPoint& p : points) {
        h.emplace_back(p.x, p.y, p.z, 1.0);
    }
    return QxNurbsCurve(benchClampedKnots(degree, spans), degree, h, false);
}

void BM_CurveSurfaceIntersection20Spans(benchmark::State& state) {
    const QxNurbsSurface surface = makeSurface(makeSurfaceData(20));
    const QxNurbsCurve curve = makeCurve(makeCurvePoints(20), 20);
    std::vector<double> us;
    std::vector<double> vs;
    std::vector<double> ts;
    for (auto _ : state) {
        intersectCurveWithSurface(us, vs, ts, surface, curve);
        benchmark::DoNotOptimize(us.data());
    }
    // Reads what the last iteration left in the reused vectors, not a sum over iterations.
    state.counters["points"] = static_cast<double>(us.size());
}
BENCHMARK(BM_CurveSurfaceIntersection20Spans)->Unit(benchmark::kMillisecond);

// Rays through a grid of pixels, tilted like a perspective view.
std::vector<Qx3DSegment> makeRays(int side) {
    std::vector<Qx3DSegment> rays;
    const Qx3DPoint eye(0.5, -0.8, 2.0);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            // Needs side >= 2, as side 1 divides zero by zero. With side 16 the targets step by
            // 0.06 from 0.05 to 0.95.
            const Qx3DPoint target(0.05 + 0.9 * i / (side - 1), 0.05 + 0.9 * j / (side - 1), 0.0);
            rays.emplace_back(eye, target);
        }
    }
    return rays;
}

void BM_LineSurfaceRays10x10Spans(benchmark::State& state) {
    const QxNurbsSurface surface = makeSurface(makeSurfaceData(10));
    const std::vector<Qx3DSegment> rays = makeRays(16);
    std::vector<double> us;
    std::vector<double> vs;
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        // One ray per iteration, which makes the items per second below rays per second. When the
        // call returns false the ray counts as zero hits, whatever us holds.
        hits += intersectLineWithNurbsSurface(us, vs, surface, rays[next]) ? us.size() : 0;
        // Wraps from ray 255 to 0. A run that stops partway through a cycle weights the average
        // slightly towards the earlier rays.
        next = (next + 1) % rays.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits per ray"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineSurfaceRays10x10Spans)->Unit(benchmark::kMicrosecond);

#ifdef KM_BENCH_WITH_OCCT

// Distinct knots of a clamped uniform vector with their multiplicities.
void occtKnots(int spans, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& mults) {
    for (int i = 0; i <= spans; ++i) {
        knots.SetValue(i + 1, static_cast<double>(i) / spans);
        // The multiplicities must sum to poles + degree + 1: for 20 spans, 4 + 19 + 4 = 27 = 23 +
        // 3 + 1.
        mults.SetValue(i + 1, i == 0 || i == spans ? degree + 1 : 1);
    }
}

void BM_OcctCurveSurfaceIntersection20Spans(benchmark::State& state) {
    const int spans = 20;
    const TestSurface data = makeSurfaceData(spans);
    TColgp_Array2OfPnt poles(1, data.count, 1, data.count);
    for (int j = 0; j < data.count; ++j) {
        for (int i = 0; i < data.count; ++i) {
            const Qx3DPoint& p = data.points[i + data.count * j];
            // OpenCASCADE arrays start at 1 here, and the first pole index is u, matching the
            // u-fastest order of the source points.
            poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
        }
    }
    TColStd_Array1OfReal knots(1, spans + 1);
    TColStd_Array1OfInteger mults(1, spans + 1);
    // One pair of arrays serves both surface directions and the curve, which works because all
    // have the same span count and degree.
    occtKnots(spans, knots, mults);
    const Handle(Geom_BSplineSurface) surface =
        new Geom_BSplineSurface(poles, knots, knots, mults, mults, degree, degree);

    const std::vector<Qx3DPoint> curvePoints = makeCurvePoints(spans);
    TColgp_Array1OfPnt curvePoles(1, static_cast<int>(curvePoints.size()));
    for (std::size_t i = 0; i < curvePoints.size(); ++i) {
        const Qx3DPoint& p = curvePoints[i];
        curvePoles.SetValue(static_cast<int>(i) + 1, gp_Pnt(p.x, p.y, p.z));
    }
    const Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(curvePoles, knots, mults, degree);

    int points = 0;
    for (auto _ : state) {
        // The constructor performs the intersection, so it has to stay inside the timed loop.
        GeomAPI_IntCS intersection(curve, surface);
        // -1 keeps a failed computation apart from a successful one that found no points.
        points = intersection.IsDone() ? intersection.NbPoints() : -1;
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_OcctCurveSurfaceIntersection20Spans)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
