// Animation curves: finding the value at a time and setting keys, on curves of
// 4, 100 and 1000 keys.

#include "figures/groups/QxAnimationCurve.h"
#include "nurbs/QxBSplineCurve.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A cubic through `keys` evenly spaced keys (knots of multiplicity 3 between
// Bezier pieces), values on a sine so the pieces differ.
QxBSplineCurve keyedCurve(int keys) {
    std::vector<double> knots(4, 0.0);
    std::vector<Qx3DVector> points;
    const int pieces = keys - 1;
    auto value = [](double t) { return std::sin(6.0 * t); };
    for (int k = 0; k < pieces; ++k) {
        const double t0 = static_cast<double>(k) / pieces;
        const double t1 = static_cast<double>(k + 1) / pieces;
        for (int j = 0; j < 3; ++j) {
            const double t = t0 + (t1 - t0) * j / 3.0;
            points.emplace_back(t, value(j == 0 ? t0 : t), 1.0);
        }
        if (k + 1 < pieces) {
            knots.insert(knots.end(), 3, t1);
        }
    }
    points.emplace_back(1.0, value(1.0), 1.0);
    knots.insert(knots.end(), 4, 1.0);
    QxBSplineCurve curve;
    curve.init(3, std::move(points), std::move(knots), false);
    return curve;
}

constexpr int timeCount = 64;

float timeAt(int i) {
    return (i % timeCount + 0.5f) / timeCount;
}

void BM_EvaluateAnimationCurve(benchmark::State& state) {
    const QxBSplineCurve curve = keyedCurve(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        double u = 0.0;
        Qx2DVector p;
        const bool found =
            evaluateAnimationCurve(curve, u, timeAt(i++)) && curve.getPosition2D(u, p);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(p);
    }
}

// Copying the curve is part of each key benchmark; this is its cost alone.
void BM_CopyCurve(benchmark::State& state) {
    const QxBSplineCurve curve = keyedCurve(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QxBSplineCurve copy(curve);
        benchmark::DoNotOptimize(copy.getControlPoints().data());
    }
}

// A key at a time between two existing keys (knot insertion and a rebuilt span).
void BM_SetNewAnimationKey(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const QxBSplineCurve curve = keyedCurve(keys);
    const float time = (keys / 2 + 0.37f) / (keys - 1);
    double u = 0.0;
    evaluateAnimationCurve(curve, u, time);
    for (auto _ : state) {
        QxBSplineCurve copy(curve);
        benchmark::DoNotOptimize(setAnimationKey(copy, u, 0.25));
    }
}

// A new value for an existing key in the middle.
void BM_MoveAnimationKey(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const QxBSplineCurve curve = keyedCurve(keys);
    const double u = static_cast<double>(keys / 2) / (keys - 1);
    for (auto _ : state) {
        QxBSplineCurve copy(curve);
        benchmark::DoNotOptimize(setAnimationKey(copy, u, 0.25));
    }
}

} // namespace

BENCHMARK(BM_EvaluateAnimationCurve)->Arg(4)->Arg(100)->Arg(1000);
BENCHMARK(BM_CopyCurve)->Arg(4)->Arg(100)->Arg(1000);
BENCHMARK(BM_SetNewAnimationKey)->Arg(4)->Arg(100)->Arg(1000);
BENCHMARK(BM_MoveAnimationKey)->Arg(4)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
