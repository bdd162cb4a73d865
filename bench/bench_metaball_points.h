#pragma once
// What the metaball field benchmarks share: points spread through a cube, the
// loop that evaluates one element at every point, and the rows' softness and
// placement (range(0): 0 softness 1, 1 softness 0.7).

#include "metaball/QxMetaTurnedValues.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// `count` points (x, y, z in turn) uniform in [-half, half] on every axis,
// drawn from `seed`.
inline std::vector<double> benchUniformPoints(unsigned seed, int count, double half) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-half, half);
    std::vector<double> p(3 * static_cast<std::size_t>(count));
    for (double& v : p)
        v = coordinate(random);
    return p;
}

// Each iteration sums the element's value at every point; the items are the
// points.
template <class Element>
void benchEvaluateAll(benchmark::State& state, const Element& element,
                      const std::vector<double>& p) {
    const std::size_t count = p.size() / 3;
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < count; ++i)
            sum += element.evaluate(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

inline double benchMetaSoftness(const benchmark::State& state) {
    return state.range(0) == 0 ? 1.0 : 0.7;
}

// The placed kinds' common placement: at the origin, turned 10, 20 and 30
// degrees, weight 1, the softness of the row.
inline QxMetaTurnedValues benchMetaTurned(const benchmark::State& state) {
    return {Qx3DPoint(0, 0, 0), {10.0, 20.0, 30.0}, 1.0, benchMetaSoftness(state)};
}
