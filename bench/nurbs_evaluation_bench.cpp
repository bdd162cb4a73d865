// Evaluation, the kernel's hot path: position, and position with unit normal,
// of a rational bicubic surface, and second derivatives of a rational cubic
// curve. One benchmark iteration is a million calls, so the reported time is
// the time per million calls. OpenCASCADE's Geom_BSplineSurface and
// Geom_BSplineCurve do the same work as peers.

#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include "bench_span_knots.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#ifdef KM_BENCH_WITH_OCCT
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#endif

namespace {

// Times batches of evaluation calls on a surface and a curve built from the formulas in height and
// weight. The OpenCASCADE shapes use the same formulas, and each peer benchmark reads parameter
// tables made with the same salts as its kernel counterpart, so the rows pair up. Shapes and
// tables are made before the timed loops, which leaves index masking and evaluation inside them.
constexpr int degree = 3;
constexpr int spans = 10;
constexpr int count = spans + degree; // control points per direction
constexpr int callsPerIteration = 1000000;

double height(int i, int j) {
    return std::sin(0.7 * i) * std::cos(0.5 * j);
}
// Cycles through 1, 1.25 and 1.5 and stays positive for the non-negative indices used here, so
// dividing by it is defined. For example, weight(2, 1) is 1.25.
double weight(int i, int j) {
    return 1.0 + 0.25 * ((i + 2 * j) % 3);
}

// Parameters cycled through by every benchmark: a fixed scatter over the range.
std::vector<double> parameters(int n, double salt) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        // fmod keeps the fraction in [0, 1), so parameters stay in [0, spans). Neighbours land far
        // apart: with salt 0.1 the first two are about 4.09 and 0.27, so successive calls seldom
        // stay in one span.
        const double f = std::fmod((i + 0.5) * 0.6180339887498949 + salt, 1.0);
        t.push_back(f * spans);
    }
    return t;
}

QxNurbsSurface kernelSurface() {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            const double w = weight(i, j);
            // The kernel takes homogeneous points, x, y and z times w. `i` runs fastest, giving
            // the index i + count * j.
            grid.emplace_back(i * w, j * w, height(i, j) * w, w);
        }
    }
    return QxNurbsSurface(benchSpanKnots(degree, spans), benchSpanKnots(degree, spans), count,
                          count, grid, degree, degree, false, false);
}

QxNurbsCurve kernelCurve() {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < count; ++i) {
        const double w = weight(i, 0);
        // Divided by w, the points lie on a helix of radius 1; the weights are those of the
        // surface's row j = 0.
        points.emplace_back(std::cos(0.4 * i) * w, std::sin(0.4 * i) * w, 0.1 * i * w, w);
    }
    return QxNurbsCurve(benchSpanKnots(degree, spans), degree, points, false);
}

void BM_SurfacePosition(benchmark::State& state) {
    const QxNurbsSurface surface = kernelSurface();
    const std::vector<double> us = parameters(1024, 0.1);
    const std::vector<double> vs = parameters(1024, 0.7);
    for (auto _ : state) {
        for (int k = 0; k < callsPerIteration; ++k) {
            Qx3DPoint p;
            // Masking with 1023 works as a modulo because the tables hold 1024 entries; a new
            // table size needs a new mask. The v index moves once every eight calls (k = 20 reads
            // us[20] and vs[2]), so the pairs repeat only after 8,192 calls.
            surface.getPosition3D(us[k & 1023], vs[(k >> 3) & 1023], p);
            benchmark::DoNotOptimize(p);
        }
    }
}
BENCHMARK(BM_SurfacePosition)->Unit(benchmark::kMillisecond);

void BM_SurfacePositionAndNormal(benchmark::State& state) {
    const QxNurbsSurface surface = kernelSurface();
    const std::vector<double> us = parameters(1024, 0.1);
    const std::vector<double> vs = parameters(1024, 0.7);
    for (auto _ : state) {
        for (int k = 0; k < callsPerIteration; ++k) {
            Qx3DPoint p, n;
            surface.getPositionAndNormal(us[k & 1023], vs[(k >> 3) & 1023], p, n);
            benchmark::DoNotOptimize(n);
        }
    }
}
BENCHMARK(BM_SurfacePositionAndNormal)->Unit(benchmark::kMillisecond);

void BM_CurveSecondDerivative(benchmark::State& state) {
    const QxNurbsCurve curve = kernelCurve();
    const std::vector<double> ts = parameters(1024, 0.3);
    for (auto _ : state) {
        for (int k = 0; k < callsPerIteration; ++k) {
            Qx3DPoint d;
            // Here the result comes first and the parameter second; the last argument, 2, is the
            // derivative order.
            curve.getDerivative3D(d, ts[k & 1023], 2);
            benchmark::DoNotOptimize(d);
        }
    }
}
BENCHMARK(BM_CurveSecondDerivative)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OCCT

// Distinct knots with multiplicities: the clamped ends take degree + 1.
void occtKnots(TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& mults) {
    for (int i = 0; i <= spans; ++i) {
        knots.SetValue(i + 1, i);
        // OpenCASCADE arrays are created 1-based here, hence i + 1. The multiplicities sum to 4 +
        // 9 + 4 = 17, which equals count + degree + 1 as the constructors require.
        mults.SetValue(i + 1, i == 0 || i == spans ? degree + 1 : 1);
    }
}

Handle(Geom_BSplineSurface) occtSurface() {
    TColgp_Array2OfPnt poles(1, count, 1, count);
    TColStd_Array2OfReal weights(1, count, 1, count);
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            // Poles are plain Cartesian points with the weights passed separately, so nothing is
            // multiplied by w, unlike in kernelSurface.
            poles.SetValue(i + 1, j + 1, gp_Pnt(i, j, height(i, j)));
            weights.SetValue(i + 1, j + 1, weight(i, j));
        }
    }
    TColStd_Array1OfReal knots(1, spans + 1);
    TColStd_Array1OfInteger mults(1, spans + 1);
    occtKnots(knots, mults);
    // The same knots and multiplicities serve both directions. The returned handle owns the
    // surface by reference count.
    return new Geom_BSplineSurface(poles, weights, knots, knots, mults, mults, degree, degree);
}

Handle(Geom_BSplineCurve) occtCurve() {
    TColgp_Array1OfPnt poles(1, count);
    TColStd_Array1OfReal weights(1, count);
    for (int i = 0; i < count; ++i) {
        poles.SetValue(i + 1, gp_Pnt(std::cos(0.4 * i), std::sin(0.4 * i), 0.1 * i));
        weights.SetValue(i + 1, weight(i, 0));
    }
    TColStd_Array1OfReal knots(1, spans + 1);
    TColStd_Array1OfInteger mults(1, spans + 1);
    occtKnots(knots, mults);
    return new Geom_BSplineCurve(poles, weights, knots, mults, degree);
}

void BM_OcctSurfacePosition(benchmark::State& state) {
    const Handle(Geom_BSplineSurface) surface = occtSurface();
    const std::vector<double> us = parameters(1024, 0.1);
    const std::vector<double> vs = parameters(1024, 0.7);
    for (auto _ : state) {
        for (int k = 0; k < callsPerIteration; ++k) {
            gp_Pnt p = surface->Value(us[k & 1023], vs[(k >> 3) & 1023]);
            benchmark::DoNotOptimize(p);
        }
    }
}
BENCHMARK(BM_OcctSurfacePosition)->Unit(benchmark::kMillisecond);

void BM_OcctSurfacePositionAndNormal(benchmark::State& state) {
    const Handle(Geom_BSplineSurface) surface = occtSurface();
    const std::vector<double> us = parameters(1024, 0.1);
    const std::vector<double> vs = parameters(1024, 0.7);
    for (auto _ : state) {
        for (int k = 0; k < callsPerIteration; ++k) {
            gp_Pnt p;
            gp_Vec du, dv;
            surface->D1(us[k & 1023], vs[(k >> 3) & 1023], p, du, dv);
            // D1 yields only the two tangents, so the cross product and the normalizing belong to
            // the timed work; they make the result a unit normal like the kernel's.
            gp_Vec n = du.Crossed(dv);
            const double length = n.Magnitude();
            // Where the tangents are parallel or vanish, the normal stays a zero vector instead of
            // being divided by zero.
            if (length > 0.0) {
                n.Divide(length);
            }
            benchmark::DoNotOptimize(n);
        }
    }
}
BENCHMARK(BM_OcctSurfacePositionAndNormal)->Unit(benchmark::kMillisecond);

void BM_OcctCurveSecondDerivative(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) curve = occtCurve();
    const std::vector<double> ts = parameters(1024, 0.3);
    for (auto _ : state) {
        for (int k = 0; k < callsPerIteration; ++k) {
            gp_Pnt p;
            gp_Vec d1, d2;
            // D2 delivers the position and the first derivative along with the second, so this row
            // includes the cost of all three.
            curve->D2(ts[k & 1023], p, d1, d2);
            benchmark::DoNotOptimize(d2);
        }
    }
}
BENCHMARK(BM_OcctCurveSecondDerivative)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
