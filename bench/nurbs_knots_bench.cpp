// Knot refinement and restructuring of curves: inserting 1,000 knots one by
// one, elevating the degree of a 1,000-span cubic, and cutting a curve into
// 100 pieces; OpenCASCADE's Geom_BSplineCurve does the same as a peer.

#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

constexpr int degree = 3;

// A clamped rational cubic with `spans` unit spans, points on a helix.
struct TestCurve {
    std::vector<double> knots; // full knot vector, clamped
    std::vector<double> xyz;   // Cartesian points
    std::vector<double> weights;
};

TestCurve makeCurve(int spans) {
    TestCurve c;
    const int n = spans + degree;
    c.knots.assign(degree, 0.0);
    for (int i = 0; i <= spans; ++i) {
        c.knots.push_back(i);
    }
    c.knots.insert(c.knots.end(), degree, spans);
    for (int i = 0; i < n; ++i) {
        c.xyz.push_back(std::cos(0.3 * i));
        c.xyz.push_back(std::sin(0.3 * i));
        c.xyz.push_back(0.05 * i);
        c.weights.push_back(1.0 + 0.25 * (i % 3));
    }
    return c;
}

QxNurbsCurve toKernel(const TestCurve& c) {
    std::vector<Qx4DPoint> points;
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
        const double w = c.weights[i];
        points.emplace_back(c.xyz[3 * i] * w, c.xyz[3 * i + 1] * w, c.xyz[3 * i + 2] * w, w);
    }
    return QxNurbsCurve(c.knots, degree, points, false);
}

// 1,000 distinct values spread over the range of a 10-span curve.
std::vector<double> insertionValues(double range) {
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i) {
        values.push_back(range * (i + 0.5) / 1000.0);
    }
    return values;
}

void BM_InsertThousandKnots(benchmark::State& state) {
    const TestCurve source = makeCurve(10);
    const QxNurbsCurve curve = toKernel(source);
    const std::vector<double> values = insertionValues(10.0);
    for (auto _ : state) {
        QxNurbsCurve c = curve;
        for (double u : values) {
            insertKnot(c, u, 1);
        }
        benchmark::DoNotOptimize(c.getControlPointCount());
    }
}
BENCHMARK(BM_InsertThousandKnots)->Unit(benchmark::kMillisecond);

void BM_ElevateThousandSpans(benchmark::State& state) {
    const QxNurbsCurve curve = toKernel(makeCurve(1000));
    for (auto _ : state) {
        QxNurbsCurve c = curve;
        elevateCurveDegree(c, 1);
        benchmark::DoNotOptimize(c.getControlPointCount());
    }
}
BENCHMARK(BM_ElevateThousandSpans)->Unit(benchmark::kMillisecond);

void BM_CutIntoHundredPieces(benchmark::State& state) {
    const QxNurbsCurve curve = toKernel(makeCurve(1000));
    // Knots 10, 20, ... 990 sit at indices degree + 10k.
    std::vector<int> indices;
    for (int k = 1; k < 100; ++k) {
        indices.push_back(degree + 10 * k);
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<QxNurbsCurve>> pieces;
        cutCurveAtKnots(pieces, indices, curve);
        benchmark::DoNotOptimize(pieces.size());
    }
}
BENCHMARK(BM_CutIntoHundredPieces)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OCCT

Handle(Geom_BSplineCurve) toOcct(const TestCurve& c) {
    const int n = static_cast<int>(c.weights.size());
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        poles.SetValue(i + 1, gp_Pnt(c.xyz[3 * i], c.xyz[3 * i + 1], c.xyz[3 * i + 2]));
        weights.SetValue(i + 1, c.weights[i]);
    }
    // Distinct knots with multiplicities: the clamped ends take degree + 1.
    const int distinct = static_cast<int>(c.knots.size()) - 2 * degree;
    TColStd_Array1OfReal knots(1, distinct);
    TColStd_Array1OfInteger mults(1, distinct);
    for (int i = 0; i < distinct; ++i) {
        knots.SetValue(i + 1, c.knots[degree + i]);
        mults.SetValue(i + 1, i == 0 || i == distinct - 1 ? degree + 1 : 1);
    }
    return new Geom_BSplineCurve(poles, weights, knots, mults, degree);
}

void BM_OcctInsertThousandKnots(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) curve = toOcct(makeCurve(10));
    const std::vector<double> values = insertionValues(10.0);
    for (auto _ : state) {
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
        for (double u : values) {
            c->InsertKnot(u, 1, 1e-9);
        }
        benchmark::DoNotOptimize(c->NbPoles());
    }
}
BENCHMARK(BM_OcctInsertThousandKnots)->Unit(benchmark::kMillisecond);

void BM_OcctElevateThousandSpans(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) curve = toOcct(makeCurve(1000));
    for (auto _ : state) {
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
        c->IncreaseDegree(degree + 1);
        benchmark::DoNotOptimize(c->NbPoles());
    }
}
BENCHMARK(BM_OcctElevateThousandSpans)->Unit(benchmark::kMillisecond);

void BM_OcctCutIntoHundredPieces(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) curve = toOcct(makeCurve(1000));
    for (auto _ : state) {
        std::vector<Handle(Geom_BSplineCurve)> pieces;
        for (int k = 0; k < 100; ++k) {
            Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
            c->Segment(10.0 * k, 10.0 * (k + 1));
            pieces.push_back(c);
        }
        benchmark::DoNotOptimize(pieces.size());
    }
}
BENCHMARK(BM_OcctCutIntoHundredPieces)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
