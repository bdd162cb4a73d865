// Tessellation of surfaces: a trimmed wavy bicubic of 8 x 8 spans with 1, 10
// and 100 trim loops (an outer rectangle and square holes) at division counts
// 8, 16 and 32, reporting the triangle count (OpenCASCADE's
// BRepMesh_IncrementalMesh on the same face as a peer, with the same angle
// limit), and the untrimmed span grid of a 50 x 50-span surface at d = 8 in
// samples per second; ours each on one thread and on all; and 400 small
// surfaces of 3 x 3 spans at d = 12 one after the other.

#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSurfaceGrid.h"
#include "nurbs/QxTrimmedNurbsSurface.h"

#include "bench/bench_wavy_surface.h"
#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#ifdef KM_BENCH_WITH_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
// Some packagings lack a header that Poly_Triangulation.hxx needs; the peer's
// triangle count is then not reported.
#if __has_include(<NCollection_AliasedArray.hxx>)
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#define KM_BENCH_OCCT_TRIANGLES 1
#endif
#endif

namespace {

constexpr int degree = 3;
constexpr double pi = 3.14159265358979;

Qx3DPoint controlPoint(int i, int j, int count) {
    const double x = static_cast<double>(i) / (count - 1);
    const double y = static_cast<double>(j) / (count - 1);
    return {x, y, benchWavyHeight(x, y)};
}

QxNurbsSurface makeSurface(int spans) {
    const int count = spans + degree;
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            const Qx3DPoint p = controlPoint(i, j, count);
            grid.emplace_back(p.x, p.y, p.z, 1.0);
        }
    }
    return QxNurbsSurface(benchClampedKnots(degree, spans), benchClampedKnots(degree, spans), count,
                          count, grid, degree, degree, false, false);
}

// Corners of loop k of `loops`: loop 0 is the outer rectangle, the others
// are square holes on a regular grid inside it. Counter-clockwise.
struct Loop {
    double x0, y0, x1, y1;
};

std::vector<Loop> makeLoops(int loops) {
    std::vector<Loop> out{{0.02, 0.02, 0.98, 0.98}};
    const int holes = loops - 1;
    int side = 1;
    while (side * side < holes) {
        ++side;
    }
    const double cell = 0.9 / side;
    for (int k = 0; k < holes; ++k) {
        const double cx = 0.05 + cell * (k % side + 0.5);
        const double cy = 0.05 + cell * (k / side + 0.5);
        out.push_back({cx - 0.25 * cell, cy - 0.25 * cell, cx + 0.25 * cell, cy + 0.25 * cell});
    }
    return out;
}

QxBSplineCurve loopCurve(const Loop& l) {
    const double xs[5] = {l.x0, l.x1, l.x1, l.x0, l.x0};
    const double ys[5] = {l.y0, l.y0, l.y1, l.y1, l.y0};
    std::vector<Qx3DVector> points;
    for (int i = 0; i < 5; ++i) {
        points.emplace_back(xs[i], ys[i], 1.0);
    }
    return QxBSplineCurve({0, 0, 1, 2, 3, 4, 4}, points, 1, false);
}

void BM_TrimmedTessellation(benchmark::State& state) {
    const int loops = static_cast<int>(state.range(0));
    const auto d = static_cast<std::uint32_t>(state.range(1));
    const ThreadCount threads(static_cast<int>(state.range(2)));
    QxTrimmedNurbsSurface trimmed(makeSurface(8));
    for (const Loop& l : makeLoops(loops)) {
        trimmed.addParameterCurve(loopCurve(l));
    }
    std::vector<Qx3DPoint> positions, normals;
    std::vector<Qx2DVector> parameters;
    std::vector<std::int32_t> c0, c1, c2;
    for (auto _ : state) {
        tessellateTrimmedNurbsSurface(trimmed, positions, normals, parameters, c0, c1, c2, d,
                                      2 * d);
        benchmark::DoNotOptimize(c0.data());
    }
    state.counters["triangles"] = static_cast<double>(c0.size());
    state.counters["vertices"] = static_cast<double>(positions.size());
}
BENCHMARK(BM_TrimmedTessellation)
    ->ArgsProduct({{1, 10, 100}, {8, 16, 32}, threadCounts()})
    ->ArgNames({"loops", "d", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_SpanGridSamples(benchmark::State& state) {
    const int spans = 50;
    const int d = 8;
    const ThreadCount threads(static_cast<int>(state.range(0)));
    const QxNurbsSurface surface = makeSurface(spans);
    const int rowLength = spans * (d + 1);
    std::vector<float> positions(static_cast<std::size_t>(rowLength) * rowLength * 3);
    std::vector<float> normals(positions.size());
    for (auto _ : state) {
        sampleSurfaceSpanGrid(rowLength, spans, spans, degree, degree, surface, d, positions,
                              normals);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * rowLength * rowLength);
}
BENCHMARK(BM_SpanGridSamples)->ArgsProduct({threadCounts()})->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// Many small surfaces, as a document holds them: 400 bicubics of 3 x 3 spans
// (6 x 6 control points, knots 0 0 0 0 1 2 3 3 3 3) at the figures' default
// 12 divisions per span, one after the other on one thread.
void BM_SmallSurfaceSpanGrids(benchmark::State& state) {
    constexpr int surfaces = 400;
    constexpr int count = 6;
    constexpr int spans = 3;
    constexpr int d = 12;
    std::vector<QxNurbsSurface> shapes;
    for (int n = 0; n < surfaces; ++n) {
        std::vector<Qx4DPoint> grid;
        for (int v = 0; v < count; ++v) {
            for (int u = 0; u < count; ++u) {
                grid.emplace_back(u + 8.0 * (n % 20), v + 8.0 * (n / 20),
                                  std::sin(u * 0.7 + v * 0.3 + n), 1.0);
            }
        }
        const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
        shapes.emplace_back(knots, knots, count, count, std::move(grid), degree, degree, false,
                            false);
    }
    const int rowLength = spans * (d + 1);
    std::vector<float> positions(static_cast<std::size_t>(rowLength) * rowLength * 3);
    std::vector<float> normals(positions.size());
    const ThreadCount threads(1);
    for (auto _ : state) {
        for (const QxNurbsSurface& surface : shapes) {
            sampleSurfaceSpanGrid(rowLength, spans, spans, degree, degree, surface, d, positions,
                                  normals);
            benchmark::DoNotOptimize(positions.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * surfaces * rowLength * rowLength);
}
BENCHMARK(BM_SmallSurfaceSpanGrids)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_OCCT

TopoDS_Wire occtLoopWire(const Loop& l, const Handle(Geom_Surface) & surface, bool hole) {
    std::vector<gp_Pnt2d> corners{{l.x0, l.y0}, {l.x1, l.y0}, {l.x1, l.y1}, {l.x0, l.y1}};
    if (hole) {
        std::swap(corners[1], corners[3]); // clockwise
    }
    BRepBuilderAPI_MakeWire wire;
    for (int i = 0; i < 4; ++i) {
        const gp_Pnt2d& a = corners[i];
        const gp_Pnt2d& b = corners[(i + 1) % 4];
        Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(b.X() - a.X(), b.Y() - a.Y()));
        wire.Add(BRepBuilderAPI_MakeEdge(line, surface, 0.0, a.Distance(b)).Edge());
    }
    return wire.Wire();
}

TopoDS_Face occtTrimmedFace(int loops) {
    const int spans = 8;
    const int count = spans + degree;
    TColgp_Array2OfPnt poles(1, count, 1, count);
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            const Qx3DPoint p = controlPoint(i, j, count);
            poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
        }
    }
    TColStd_Array1OfReal knots(1, spans + 1);
    TColStd_Array1OfInteger mults(1, spans + 1);
    for (int i = 0; i <= spans; ++i) {
        knots.SetValue(i + 1, static_cast<double>(i) / spans);
        mults.SetValue(i + 1, i == 0 || i == spans ? degree + 1 : 1);
    }
    Handle(Geom_Surface) surface =
        new Geom_BSplineSurface(poles, knots, knots, mults, mults, degree, degree);
    const std::vector<Loop> all = makeLoops(loops);
    BRepBuilderAPI_MakeFace face(surface, occtLoopWire(all[0], surface, false));
    for (std::size_t k = 1; k < all.size(); ++k) {
        face.Add(occtLoopWire(all[k], surface, true));
    }
    TopoDS_Face result = face.Face();
    BRepLib::BuildCurves3d(result);
    return result;
}

// Serial (BRepMesh without its parallel flag): compare it with the 1-thread
// rows.
void BM_OcctTrimmedTessellation(benchmark::State& state) {
    const int loops = static_cast<int>(state.range(0));
    const int d = static_cast<int>(state.range(1));
    const TopoDS_Face face = occtTrimmedFace(loops);
    int triangles = 0;
    for (auto _ : state) {
        BRepTools::Clean(face);
        // The angle limit matches the tessellation's pi / (2 d); the linear
        // deflection is loose so that the angle steers both.
        BRepMesh_IncrementalMesh mesh(face, 1.0, false, pi / (2 * d));
        benchmark::DoNotOptimize(mesh.IsDone());
#ifdef KM_BENCH_OCCT_TRIANGLES
        TopLoc_Location location;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(face, location);
        triangles = t.IsNull() ? 0 : t->NbTriangles();
#endif
    }
#ifdef KM_BENCH_OCCT_TRIANGLES
    state.counters["triangles"] = triangles;
#else
    static_cast<void>(triangles);
#endif
}
BENCHMARK(BM_OcctTrimmedTessellation)
    ->ArgsProduct({{1, 10, 100}, {8, 16, 32}})
    ->ArgNames({"loops", "d"})
    ->Unit(benchmark::kMillisecond);

#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
