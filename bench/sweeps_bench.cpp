// The sweeps' builds on large input: the linear extrusion and the revolve of
// a closed polyline of 10^4 segments in 100 steps (triangles per second, caps
// and end faces included) and of an open cubic curve of 10^3 control points
// into a surface, and the loft of 100 curves of 10^3 control points whose
// knot vectors differ (knot unification, degree raising and the cubic
// interpolation across). With Open CASCADE installed, the same inputs through
// BRepPrimAPI_MakePrism / MakeRevol (solids meshed by BRepMesh for the
// polyline, the swept faces converted to B-spline surfaces for the curve) and
// BRepOffsetAPI_ThruSections.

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

#ifdef KM_BENCH_WITH_OCCT
#include "bench_occt_curve.h"
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Poly_Triangulation.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#endif

namespace {

// A closed wavy ring of `segments` segments around (5, 0, 0) in the plane y = 0.
std::vector<Qx3DPoint> sweepsBenchRingPoints(int segments) {
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        // The last index wraps to 0, so the closing point equals the first exactly; at 2 * pi
        // rounding would leave the sine slightly off. With 10000 segments, i = 0 and i = 10000
        // both give (6, 0, 0).
        const double a = 2.0 * std::numbers::pi * (i % segments) / segments;
        // Forty waves keep the radius between 0.9 and 1.1. x therefore never falls below 3.9, and
        // the ring stays clear of the Z axis it is later revolved about.
        const double r = 1.0 + 0.1 * std::sin(40.0 * a);
        points.emplace_back(5.0 + r * std::cos(a), 0.0, r * std::sin(a));
    }
    return points;
}

// Wraps the ring as the polyline figure that the extrude and revolve calls take. Nothing here
// flags it as closed; that rests on the repeated end point.
std::unique_ptr<QxPolylineFigure> sweepsBenchRing(int segments) {
    QxPointList list;
    list.setPoints(sweepsBenchRingPoints(segments));
    return std::make_unique<QxPolylineFigure>(list, nullptr);
}

// An open clamped cubic of `count` control points, uniform knots; `shift`
// moves its inner knots so that curves of one loft have different knots.
QxNurbsCurve sweepsBenchCurve(int count, double y, double shift) {
    std::vector<Qx4DPoint> points;
    // x grows by 0.01 a point (5 to 14.99 for 1000), y is constant and z is a wave shifted by y,
    // so the curves of a loft differ in shape too.
    for (int i = 0; i < count; ++i)
        points.emplace_back(5.0 + 0.01 * i, y, 0.3 * std::sin(0.05 * i + y), 1.0);
    const int degree = 3;
    std::vector<double> knots(static_cast<std::size_t>(degree + 1), 0.0);
    // Together with degree + 1 knots at each end this makes count + degree + 1 knots, as a NURBS
    // curve needs: 1000 points give 996 inner knots and 1004 in all. count must be at least 4.
    const int inner = count - degree - 1;
    // The cap keeps the last inner knot short of the end knot: with 1000 points and a shift of
    // 0.25, 996.25 / 997 = 0.99925 becomes 0.999, still above its neighbour at 0.99825. Far larger
    // counts would pile several knots on the cap, four at 5000 points without a shift.
    for (int k = 1; k <= inner; ++k)
        knots.push_back(std::min(0.999, (k + shift) / (inner + 1)));
    knots.insert(knots.end(), static_cast<std::size_t>(degree + 1), 1.0);
    return QxNurbsCurve(knots, degree, points, false);
}

// Gives 0 for no figure as well as for one that is not a triangle mesh, since the cast yields null
// for both.
std::int64_t sweepsBenchTriangles(const QxModelFigure* figure) {
    const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(figure);
    return mesh != nullptr ? mesh->getTriangleCount() : 0;
}

// Multiplies one iteration's count by the iterations, which holds because a row repeats the same
// sweep. The rate is then triangles per second, for our rows and the Open CASCADE ones alike.
void sweepsBenchReportTriangles(benchmark::State& state, std::int64_t triangles) {
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * triangles);
}

// One figure made by `sweep()` an iteration; reports its triangles.
template <class Sweep> void sweepsBenchFigures(benchmark::State& state, Sweep&& sweep) {
    std::int64_t triangles = 0;
    for (auto _ : state) {
        const std::unique_ptr<QxModelFigure> made = sweep();
        triangles = sweepsBenchTriangles(made.get());
        benchmark::DoNotOptimize(made.get());
    }
    sweepsBenchReportTriangles(state, triangles);
}

// The extrusion along (0, 5, 0) about the centre (5, 0, 0).
QxLinearSweep sweepsBenchExtrusion(int divisions) {
    QxLinearSweep sweep;
    sweep.vector = {0, 5, 0};
    sweep.centre = {5, 0, 0};
    sweep.divisions = divisions;
    return sweep;
}

void BM_ExtrudePolyline(benchmark::State& state) {
    const auto ring = sweepsBenchRing(static_cast<int>(state.range(0)));
    QxLinearSweep sweep = sweepsBenchExtrusion(static_cast<int>(state.range(1)));
    sweep.scale = 0.5;
    sweep.angleDegrees = 90.0;
    sweepsBenchFigures(state, [&] { return extrudeFigure(*ring, sweep, nullptr); });
}
// 10000 segments by 100 steps are 10^6 side quads, about two million triangles at two a quad,
// before the caps.
BENCHMARK(BM_ExtrudePolyline)->Args({10000, 100})->Unit(benchmark::kMillisecond);

void BM_RevolvePolyline(benchmark::State& state) {
    const auto ring = sweepsBenchRing(static_cast<int>(state.range(0)));
    QxRevolveSweep sweep;
    sweep.axisDirection = {0, 0, 1};
    // Short of a full turn, so the sweep has two open ends for the end faces to close.
    sweep.angleDegrees = 270.0;
    sweep.divisions = static_cast<int>(state.range(1));
    sweep.endFaces = true;
    sweepsBenchFigures(state, [&] { return revolveFigure(*ring, sweep, nullptr); });
}
BENCHMARK(BM_RevolvePolyline)->Args({10000, 100})->Unit(benchmark::kMillisecond);

// Passes a curve instead of a figure and gets a surface, so there are no triangles to count and
// the row reports time alone.
void BM_ExtrudeCurve(benchmark::State& state) {
    const QxNurbsCurve curve = sweepsBenchCurve(static_cast<int>(state.range(0)), 0.0, 0.0);
    const QxLinearSweep sweep = sweepsBenchExtrusion(100);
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
    // The shift cycles through 0, 0.25 and 0.5, so neighbouring curves never share a knot vector.
    // For 1000 points the three vectors unite to 2987 inner knots instead of 996, which makes the
    // unification real work.
    for (int c = 0; c < count; ++c)
        curves.push_back(sweepsBenchCurve(static_cast<int>(state.range(1)), 0.1 * c,
                                          0.25 * (c % 3)));
    // Addresses are taken only once curves is full; a later push_back could move the curves and
    // leave these pointers dangling.
    std::vector<const QxNurbsCurve*> list;
    for (const QxNurbsCurve& curve : curves)
        list.push_back(&curve);
    bool built = false;
    for (auto _ : state) {
        QxNurbsSurface surface;
        built = buildLoftSurface(list, false, surface);
        benchmark::DoNotOptimize(&surface);
    }
    // Marks the row as failed, so that a refused loft does not show up as a very fast one.
    if (!built)
        state.SkipWithError("the loft was refused");
}
BENCHMARK(BM_LoftCurves)->Args({100, 1000})->Unit(benchmark::kMillisecond);

// The straight extrusion (no scale, no twist) the peer's prism also makes.
void BM_ExtrudePolylineStraight(benchmark::State& state) {
    const auto ring = sweepsBenchRing(static_cast<int>(state.range(0)));
    const QxLinearSweep sweep = sweepsBenchExtrusion(static_cast<int>(state.range(1)));
    sweepsBenchFigures(state, [&] { return extrudeFigure(*ring, sweep, nullptr); });
}
// A single step gives 10^4 side quads, like the peer's prism, which is not divided along its
// length; 100 steps show the cost of division.
BENCHMARK(BM_ExtrudePolylineStraight)->Args({10000, 1})->Args({10000, 100})
    ->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OCCT

// The ring's closed wire and its planar face.
TopoDS_Face sweepsBenchOcctRingFace(int segments) {
    const std::vector<Qx3DPoint> points = sweepsBenchRingPoints(segments);
    BRepBuilderAPI_MakePolygon polygon;
    // Leaves out the repeated last point, because Close() adds the edge back to the first.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        polygon.Add(gp_Pnt(points[i].x, points[i].y, points[i].z));
    polygon.Close();
    return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

std::int64_t sweepsBenchOcctTriangles(const TopoDS_Shape& shape) {
    std::int64_t triangles = 0;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh =
            BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
        if (!mesh.IsNull())
            triangles += mesh->NbTriangles();
    }
    return triangles;
}

// The prism of the ring's face, meshed (side quads and the two caps).
void BM_OcctPrismPolyline(benchmark::State& state) {
    const TopoDS_Face face = sweepsBenchOcctRingFace(static_cast<int>(state.range(0)));
    std::int64_t triangles = 0;
    for (auto _ : state) {
        BRepPrimAPI_MakePrism prism(face, gp_Vec(0, 5, 0));
        BRepMesh_IncrementalMesh mesh(prism.Shape(), 0.01);
        // Counted from the shape, as the mesher stores its triangles in the shape's faces.
        triangles = sweepsBenchOcctTriangles(prism.Shape());
        benchmark::DoNotOptimize(&mesh);
    }
    sweepsBenchReportTriangles(state, triangles);
}
BENCHMARK(BM_OcctPrismPolyline)->Arg(10000)->Unit(benchmark::kMillisecond);

// The revolve of the ring's face by 270 degrees about Z, meshed at about the
// angular step of 100 divisions.
void BM_OcctRevolPolyline(benchmark::State& state) {
    const TopoDS_Face face = sweepsBenchOcctRingFace(static_cast<int>(state.range(0)));
    std::int64_t triangles = 0;
    for (auto _ : state) {
        BRepPrimAPI_MakeRevol revol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)),
                                    1.5 * std::numbers::pi);
        // The linear limit of 1.0 is loose against radii of at most about 6, so the angular limit
        // decides: 1.5 * pi / 100 is about 0.047 radians or 2.7 degrees, the step of 270 degrees
        // in 100 divisions.
        BRepMesh_IncrementalMesh mesh(revol.Shape(), 1.0, Standard_False,
                                      1.5 * std::numbers::pi / 100.0);
        triangles = sweepsBenchOcctTriangles(revol.Shape());
        benchmark::DoNotOptimize(&mesh);
    }
    sweepsBenchReportTriangles(state, triangles);
}
BENCHMARK(BM_OcctRevolPolyline)->Arg(10000)->Unit(benchmark::kMillisecond);

// The swept face of an edge on the curve, as a B-spline surface.
void sweepsBenchOcctSurfaceOf(benchmark::State& state, const TopoDS_Shape& swept) {
    // Sweeping one edge gives one face, so the first found is the whole result.
    TopExp_Explorer faces(swept, TopAbs_FACE);
    if (!faces.More()) {
        state.SkipWithError("no swept face");
        return;
    }
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    // A swept surface can be unbounded along the sweep, so it is cut to the face's parameter range
    // before the conversion, which needs a finite patch.
    const Handle(Geom_RectangularTrimmedSurface) trimmed =
        new Geom_RectangularTrimmedSurface(BRep_Tool::Surface(face), u0, u1, v0, v1);
    const Handle(Geom_BSplineSurface) surface = GeomConvert::SurfaceToBSplineSurface(trimmed);
    benchmark::DoNotOptimize(surface.get());
}

void BM_OcctPrismCurve(benchmark::State& state) {
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(
        benchOcctCurve(sweepsBenchCurve(static_cast<int>(state.range(0)), 0.0, 0.0)));
    for (auto _ : state) {
        BRepPrimAPI_MakePrism prism(edge, gp_Vec(0, 5, 0));
        sweepsBenchOcctSurfaceOf(state, prism.Shape());
    }
}
BENCHMARK(BM_OcctPrismCurve)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_OcctRevolCurve(benchmark::State& state) {
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(
        benchOcctCurve(sweepsBenchCurve(static_cast<int>(state.range(0)), 0.0, 0.0)));
    for (auto _ : state) {
        // Without an angle MakeRevol turns the edge through the full circle.
        BRepPrimAPI_MakeRevol revol(edge, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
        sweepsBenchOcctSurfaceOf(state, revol.Shape());
    }
}
BENCHMARK(BM_OcctRevolCurve)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_OcctThruSections(benchmark::State& state) {
    std::vector<TopoDS_Wire> wires;
    const int count = static_cast<int>(state.range(0));
    for (int c = 0; c < count; ++c) {
        // The same formulas as in BM_LoftCurves, so both lofts get equal curves.
        const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(benchOcctCurve(
            sweepsBenchCurve(static_cast<int>(state.range(1)), 0.1 * c, 0.25 * (c % 3))));
        wires.push_back(BRepBuilderAPI_MakeWire(edge).Wire());
    }
    for (auto _ : state) {
        BRepOffsetAPI_ThruSections loft(Standard_False, Standard_False);
        // Skips matching up the wires' edges and start points; each wire is one edge running the
        // same way, so there is nothing to match.
        loft.CheckCompatibility(Standard_False);
        for (const TopoDS_Wire& wire : wires)
            loft.AddWire(wire);
        loft.Build();
        if (!loft.IsDone()) {
            // SkipWithError does not leave the loop by itself, hence the break; without it the
            // unfinished loft would be asked for its Shape().
            state.SkipWithError("ThruSections failed");
            break;
        }
        benchmark::DoNotOptimize(&loft.Shape());
    }
}
BENCHMARK(BM_OcctThruSections)->Args({10, 1000})->Args({100, 1000})
    ->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
