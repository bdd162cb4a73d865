// Surfaces made from curves, and the control-net offset:
// - the ruled surface between two cubics of 10^4 control points whose knots
//   differ (against OpenCASCADE's GeomFill::Surface, a ruled surface between
//   the same two curves after making them compatible);
// - the four-curve patch whose bottom and top are such cubics and whose sides
//   are short cubics with different knots (against GeomFill_BSplineCurves in
//   its Coons style on the same four curves, at 500 control points, where it
//   ends in seconds);
// - two bicubic surfaces of 4 x 10^4 control points with different v knots
//   joined along a u edge through a bridging span (no peer: OpenCASCADE has
//   no surface join);
// - a 500 x 500 control net offset along its normals (no peer).

#include "nurbs/QxCoonsPatch.h"
#include "nurbs/QxControlNetOffset.h"
#include "nurbs/QxRuledSurface.h"
#include "nurbs/QxSurfaceJoin.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef KM_BENCH_WITH_OCCT
#include "bench_occt_curve.h"
#include <GeomFill.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

constexpr double surfacesBenchPi = 3.14159265358979323846;

// A clamped cubic knot vector over [0, spans]: unit spans, or spans moved by
// up to 0.3 of a unit when `uneven` (every interior knot then differs from
// the even vector's).
std::vector<double> surfacesBenchKnots(int spans, bool uneven) {
    std::vector<double> knots(4, 0.0);
    for (int i = 1; i < spans; ++i)
        knots.push_back(uneven ? i + 0.3 * std::sin(i * 0.7 + 0.4) : static_cast<double>(i));
    knots.insert(knots.end(), 4, static_cast<double>(spans));
    return knots;
}

// An open cubic of `count` control points from `a` to `b`, wavy across
// `across` in between (its end points are exactly a and b).
QxNurbsCurve surfacesBenchCurve(int count, bool uneven, const Qx3DPoint& a, const Qx3DPoint& b,
                                const Qx3DPoint& across) {
    std::vector<Qx4DPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / (count - 1);
        const double wave = 0.3 * std::sin(i * 0.05) * std::sin(surfacesBenchPi * t);
        Qx3DPoint p = a * (1 - t) + b * t + across * wave;
        if (i == 0)
            p = a;
        if (i == count - 1)
            p = b;
        points.emplace_back(p.x, p.y, p.z, 1.0);
    }
    return QxNurbsCurve(surfacesBenchKnots(count - 3, uneven), 3, std::move(points), false);
}

// The four sides of a patch over [0, L] x [0, 1]: bottom and top of `count`
// points (even and uneven knots), left and right of `sideCount` points.
struct SurfacesBenchSides {
    QxNurbsCurve bottom;
    QxNurbsCurve top;
    QxNurbsCurve left;
    QxNurbsCurve right;
};

SurfacesBenchSides surfacesBenchSides(int count, int sideCount) {
    const double length = count / 10.0;
    const Qx3DPoint c00(0, 0, 0);
    const Qx3DPoint c10(length, 0, 0);
    const Qx3DPoint c01(0, 1, 0);
    const Qx3DPoint c11(length, 1, 0);
    const Qx3DPoint z(0, 0, 1);
    return {surfacesBenchCurve(count, false, c00, c10, z),
            surfacesBenchCurve(count, true, c01, c11, z),
            surfacesBenchCurve(sideCount, true, c00, c01, z),
            surfacesBenchCurve(sideCount, false, c10, c11, z)};
}

void BM_RuledSurface(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const SurfacesBenchSides sides = surfacesBenchSides(count, 8);
    int columns = 0;
    for (auto _ : state) {
        const QxNurbsSurface surface = makeRuledSurface(sides.bottom, sides.top, 3);
        columns = surface.getControlPointCount(1);
        benchmark::DoNotOptimize(columns);
    }
    state.counters["columns"] = columns;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RuledSurface)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FourCurvePatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const SurfacesBenchSides sides = surfacesBenchSides(count, 8);
    const std::array<const QxNurbsCurve*, 4> curves = {&sides.bottom, &sides.right, &sides.top,
                                                       &sides.left};
    int columns = 0;
    int rows = 0;
    for (auto _ : state) {
        QxFourSides placed;
        if (!placeFourSides(curves, placed)) {
            state.SkipWithError("the sides do not meet");
            break;
        }
        const QxNurbsSurface surface = makeCoonsPatch(std::move(placed));
        columns = surface.getControlPointCount(1);
        rows = surface.getControlPointCount(2);
        benchmark::DoNotOptimize(columns);
    }
    state.counters["columns"] = columns;
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FourCurvePatch)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

// A bicubic surface of 4 x count control points starting at u = `x`, its v
// knots even or uneven.
QxNurbsSurface surfacesBenchStrip(int count, bool uneven, double x) {
    std::vector<Qx4DPoint> grid;
    grid.reserve(static_cast<std::size_t>(4 * count));
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < 4; ++i)
            grid.emplace_back(x + i, j * 0.1, 0.2 * std::sin(j * 0.05) + 0.1 * i * i, 1.0);
    return QxNurbsSurface(surfacesBenchKnots(1, false), surfacesBenchKnots(count - 3, uneven), 4,
                          count, std::move(grid), 3, 3, false, false);
}

void BM_JoinSurfaces(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const QxNurbsSurface first = surfacesBenchStrip(count, false, 0.0);
    const QxNurbsSurface second = surfacesBenchStrip(count, true, 4.0);
    int rows = 0;
    for (auto _ : state) {
        const QxNurbsSurface joined =
            joinSurfaces(first, QxSurfaceEdge::uEnd, second, QxSurfaceEdge::uStart);
        rows = joined.getControlPointCount(2);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_JoinSurfaces)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ControlNetOffset(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Qx4DPoint> grid;
    grid.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid.emplace_back(i, j, std::sin(i * 0.05) * std::cos(j * 0.07) * 5.0, 1.0);
    const std::vector<double> knots = surfacesBenchKnots(n - 3, false);
    const QxNurbsSurface surface(knots, knots, n, n, std::move(grid), 3, 3, false, false);
    for (auto _ : state) {
        const std::vector<Qx3DPoint> moved = offsetSurfaceControlNet(surface, 0.5);
        benchmark::DoNotOptimize(moved.data());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_ControlNetOffset)->Arg(500)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OCCT

void BM_OcctRuledSurface(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const SurfacesBenchSides sides = surfacesBenchSides(count, 8);
    const Handle(Geom_BSplineCurve) bottom = benchOcctCurve(sides.bottom);
    const Handle(Geom_BSplineCurve) top = benchOcctCurve(sides.top);
    int columns = 0;
    for (auto _ : state) {
        const Handle(Geom_Surface) surface = GeomFill::Surface(bottom, top);
        const Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface);
        columns = spline.IsNull() ? -1 : spline->NbUPoles();
        benchmark::DoNotOptimize(columns);
    }
    state.counters["columns"] = columns;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OcctRuledSurface)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OcctFourCurvePatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const SurfacesBenchSides sides = surfacesBenchSides(count, 8);
    // A closed loop of boundaries: bottom, right, top reversed, left reversed.
    QxNurbsCurve topBack(sides.top);
    topBack.reverse();
    QxNurbsCurve leftBack(sides.left);
    leftBack.reverse();
    const Handle(Geom_BSplineCurve) c1 = benchOcctCurve(sides.bottom);
    const Handle(Geom_BSplineCurve) c2 = benchOcctCurve(sides.right);
    const Handle(Geom_BSplineCurve) c3 = benchOcctCurve(topBack);
    const Handle(Geom_BSplineCurve) c4 = benchOcctCurve(leftBack);
    int columns = 0;
    int rows = 0;
    for (auto _ : state) {
        GeomFill_BSplineCurves fill(c1, c2, c3, c4, GeomFill_CoonsStyle);
        const Handle(Geom_BSplineSurface)& surface = fill.Surface();
        columns = surface.IsNull() ? -1 : surface->NbUPoles();
        rows = surface.IsNull() ? -1 : surface->NbVPoles();
        benchmark::DoNotOptimize(columns);
    }
    state.counters["columns"] = columns;
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * count);
}
// GeomFill_BSplineCurves grows about as the cube of the control points (1.7 s
// at 500, 16 s at 1000, 140 s at 2000 here): it is run at 500 only, beside
// our row of the same size.
BENCHMARK(BM_OcctFourCurvePatch)->Arg(500)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
