// Knot span search and basis evaluation: time per million calls.

#include "geometry/QxBSplineBasis.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Each benchmark builds its knot vector and a fixed table of parameters before timing starts, then
// makes a million calls per iteration while cycling through the table. Two of them also look up
// the spans in advance, so that only the evaluation is timed; the last times search and evaluation
// together. Items are calls, so the reported rate is calls per second.
constexpr int callsPerIteration = 1'000'000;
// The loops wrap with i & (parameterCount - 1), which equals i % parameterCount only for a power
// of two: i = 5000 gives entry 904.
constexpr int parameterCount = 4096; // a power of two, cycled through

// Clamped knot vector of the given degree with `interior` uniform inner knots.
std::vector<double> clampedKnots(int degree, int interior) {
    // The result has 2 * (degree + 1) + interior knots. Degree 3 with 4 interior knots gives 12:
    // four zeros, then 0.2, 0.4, 0.6, 0.8, then four ones.
    std::vector<double> knots;
    for (int i = 0; i <= degree; ++i) {
        knots.push_back(0.0);
    }
    for (int i = 1; i <= interior; ++i) {
        // Dividing by interior + 1 keeps the inner knots strictly between 0 and 1, so the end
        // knots keep their multiplicity of degree + 1.
        knots.push_back(static_cast<double>(i) / (interior + 1));
    }
    for (int i = 0; i <= degree; ++i) {
        knots.push_back(1.0);
    }
    return knots;
}

std::vector<double> parameters() {
    // The fixed seed repeats the same parameters in each run, so the cases differ only in their
    // knots and degree.
    std::mt19937 engine(12345u);
    std::uniform_real_distribution<double> t(0.0, 1.0);
    std::vector<double> values(parameterCount);
    for (double& v : values) {
        v = t(engine);
    }
    return values;
}

// Argument: number of interior knots (the search cost grows with the vector).
void BM_FindKnotSpan(benchmark::State& state) {
    const std::vector<double> knots = clampedKnots(3, static_cast<int>(state.range(0)));
    const std::vector<double> t = parameters();
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < callsPerIteration; ++i) {
            // Summing makes each result count. The largest case has 264 knots, so a million span
            // indices stay below 264 million, well within int.
            sum += findKnotSpan(knots, t[i & (parameterCount - 1)], 3);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * callsPerIteration);
}
BENCHMARK(BM_FindKnotSpan)->Arg(4)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

// Argument: degree.
void BM_BasisFunctions(benchmark::State& state) {
    const int degree = static_cast<int>(state.range(0));
    const std::vector<double> knots = clampedKnots(degree, 16);
    const std::vector<double> t = parameters();
    std::vector<int> spans(parameterCount);
    for (int i = 0; i < parameterCount; ++i) {
        // spans[i] belongs to t[i]; the timed loop must read both at the same index k.
        spans[i] = findKnotSpan(knots, t[i], degree);
    }
    std::vector<double> N(degree + 1);
    for (auto _ : state) {
        for (int i = 0; i < callsPerIteration; ++i) {
            const int k = i & (parameterCount - 1);
            basisFunctions(N.data(), t[k], spans[k], knots, degree);
            benchmark::DoNotOptimize(N.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * callsPerIteration);
}
BENCHMARK(BM_BasisFunctions)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// Arguments: degree, derivative order.
void BM_BasisFunctionDerivatives(benchmark::State& state) {
    const int degree = static_cast<int>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    const std::vector<double> knots = clampedKnots(degree, 16);
    const std::vector<double> t = parameters();
    std::vector<int> spans(parameterCount);
    for (int i = 0; i < parameterCount; ++i) {
        spans[i] = findKnotSpan(knots, t[i], degree);
    }
    // Room for degree + 1 functions at each order from 0 to the highest: degree 5 with order 2
    // takes 3 * 6 = 18 values.
    std::vector<double> ders((order + 1) * (degree + 1));
    for (auto _ : state) {
        for (int i = 0; i < callsPerIteration; ++i) {
            const int k = i & (parameterCount - 1);
            basisFunctionDerivatives(ders.data(), t[k], spans[k], order, knots, degree);
            benchmark::DoNotOptimize(ders.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * callsPerIteration);
}
BENCHMARK(BM_BasisFunctionDerivatives)
    ->Args({3, 1})
    ->Args({3, 2})
    ->Args({5, 2})
    ->Unit(benchmark::kMillisecond);

// A span search and the basis functions, as one curve evaluation needs.
void BM_SpanAndBasis(benchmark::State& state) {
    const std::vector<double> knots = clampedKnots(3, 16);
    const std::vector<double> t = parameters();
    // Four values fit degree 3 only; a higher degree below needs a larger array.
    double N[4];
    for (auto _ : state) {
        for (int i = 0; i < callsPerIteration; ++i) {
            const double u = t[i & (parameterCount - 1)];
            basisFunctions(N, u, findKnotSpan(knots, u, 3), knots, 3);
            benchmark::DoNotOptimize(N);
        }
    }
    state.SetItemsProcessed(state.iterations() * callsPerIteration);
}
BENCHMARK(BM_SpanAndBasis)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
