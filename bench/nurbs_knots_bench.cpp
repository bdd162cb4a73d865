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
        if (pieces.size() != 100) {
            state.SkipWithError("the cut did not give 100 pieces");
            break;
        }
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

// As cutCurveAtKnots does: one copy refined to full multiplicity at the 99
// cut knots, then each piece built from its slice of knots and poles, its
// parameters starting at 0.
std::vector<Handle(Geom_BSplineCurve)> occtCutIntoHundredPieces(
    const Handle(Geom_BSplineCurve)& curve, const TColStd_Array1OfReal& cutKnots,
    const TColStd_Array1OfInteger& cutMults) {
    Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
    c->InsertKnots(cutKnots, cutMults, 1e-9);
    const TColStd_Array1OfReal& knots = c->Knots();
    const TColStd_Array1OfInteger& mults = c->Multiplicities();
    const TColgp_Array1OfPnt& poles = c->Poles();
    const TColStd_Array1OfReal* weights = c->Weights();
    std::vector<Handle(Geom_BSplineCurve)> pieces;
    int firstKnot = 1;
    int firstPole = 1;
    int flat = mults.Value(1); // knot slots up to and including knot j
    for (int j = 2; j <= knots.Upper(); ++j) {
        flat += mults.Value(j);
        if (mults.Value(j) < degree && j < knots.Upper())
            continue;
        // The piece from distinct knot firstKnot to j ends on the pole at the
        // break (the last pole at the curve's end).
        const int lastPole = flat - degree - (j == knots.Upper() ? 1 : 0);
        const int n = lastPole - firstPole + 1;
        TColgp_Array1OfPnt p(1, n);
        TColStd_Array1OfReal w(1, n);
        for (int i = 0; i < n; ++i) {
            p.SetValue(i + 1, poles.Value(firstPole + i));
            w.SetValue(i + 1, weights->Value(firstPole + i));
        }
        const int m = j - firstKnot + 1;
        TColStd_Array1OfReal pk(1, m);
        TColStd_Array1OfInteger pm(1, m);
        for (int i = 0; i < m; ++i) {
            pk.SetValue(i + 1, knots.Value(firstKnot + i) - knots.Value(firstKnot));
            pm.SetValue(i + 1, i == 0 || i == m - 1 ? degree + 1 : mults.Value(firstKnot + i));
        }
        pieces.push_back(new Geom_BSplineCurve(p, w, pk, pm, degree));
        firstKnot = j;
        firstPole = lastPole;
    }
    return pieces;
}

// As cutCurveAtKnots does: one copy refined to full multiplicity at the 99
// cut knots, then each piece built from its slice of knots and poles, its
// parameters starting at 0.
void BM_OcctCutIntoHundredPieces(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) curve = toOcct(makeCurve(1000));
    TColStd_Array1OfReal cutKnots(1, 99);
    TColStd_Array1OfInteger cutMults(1, 99);
    for (int k = 1; k < 100; ++k) {
        cutKnots.SetValue(k, 10.0 * k);
        cutMults.SetValue(k, degree);
    }
    // Each piece must follow the curve between its two cuts.
    const auto check = occtCutIntoHundredPieces(curve, cutKnots, cutMults);
    if (check.size() != 100) {
        state.SkipWithError("OpenCASCADE's refined curve did not give 100 pieces");
        return;
    }
    for (std::size_t k = 0; k < check.size(); ++k) {
        const double u = 10.0 * static_cast<double>(k);
        bool matches = true;
        for (const double t : {0.0, 3.7, 10.0})
            matches = matches && check[k]->Value(t).Distance(curve->Value(u + t)) < 1e-9;
        if (!matches) {
            state.SkipWithError("an OpenCASCADE piece does not match the curve");
            return;
        }
    }
    for (auto _ : state) {
        const auto pieces = occtCutIntoHundredPieces(curve, cutKnots, cutMults);
        benchmark::DoNotOptimize(pieces.data());
    }
}
BENCHMARK(BM_OcctCutIntoHundredPieces)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
