// The fractal mountain at 20 x 20, 256 x 256 and 1000 x 1000 divisions.
// Noise: the octave sums of the terrain (p octaves over the (2^p + 1)² grid,
// in noise evaluations per second) with the signed gradient noise, against
// the same loops over stb's stb_perlin_noise3 when stb_perlin.h is found.
// Whole OK: the terrain, floor and window, then the height map or the
// flat-shaded triangle mesh (the commit that follows appends one figure and
// one record, and is left out).

#include "commands/QxFractalTerrain.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxSignedNoise.h"
#include "geometry/QxTransforms.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#ifdef KM_BENCH_WITH_STB
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
#endif

namespace {

QxFractalTerrainValues fractalBenchValues(int divisions) {
    QxFractalTerrainValues values;
    values.columns = divisions;
    values.rows = divisions;
    return values;
}

QxFractalDraws fractalBenchDraws() {
    QxTerrainDraws draws(20261215u);
    return drawFractalOffsets(draws);
}

void setNoiseCounter(benchmark::State& state, int divisions) {
    const std::uint64_t side = (std::uint64_t{1} << fractalGridExponent(divisions, divisions)) + 1;
    const double evaluations =
        static_cast<double>(fractalGridExponent(divisions, divisions)) * static_cast<double>(side * side);
    state.counters["noise/s"] =
        benchmark::Counter(evaluations * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FractalNoise(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    const QxFractalTerrainValues values = fractalBenchValues(divisions);
    const QxFractalDraws draws = fractalBenchDraws();
    for (auto _ : state) {
        QxFractalTerrain terrain = generateFractalTerrain(values, draws);
        benchmark::DoNotOptimize(terrain.heights.data());
    }
    setNoiseCounter(state, divisions);
}
BENCHMARK(BM_FractalNoise)->Arg(20)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_STB
// The same octave loops over stb's noise (its own tables, wrap 256).
void BM_FractalNoiseStb(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    const QxFractalTerrainValues values = fractalBenchValues(divisions);
    const QxFractalDraws d = fractalBenchDraws();
    const int p = fractalGridExponent(divisions, divisions);
    const int n = (1 << p) + 1;
    std::vector<float> heights;
    for (auto _ : state) {
        heights.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
        const float z0 = static_cast<float>(d.noiseZ) / 32767.0f;
        const float x0 = static_cast<float>(d.noiseX) / 32767.0f;
        const float y0 = static_cast<float>(d.noiseY) / 32767.0f;
        float step = 1.0f / static_cast<float>(1 << p);
        float amplitude = 0.75f * values.sizeZ;
        for (int octave = 0; octave < p; ++octave) {
            float* cell = heights.data();
            for (int j = 0; j < n; ++j) {
                const float y = static_cast<float>(j) * step + y0;
                for (int k = 0; k < n; ++k)
                    *cell++ += amplitude * stb_perlin_noise3(static_cast<float>(k) * step + x0, y, z0, 0, 0, 0);
            }
            amplitude *= 0.5f;
            step *= 2.17f;
        }
        benchmark::DoNotOptimize(heights.data());
    }
    setNoiseCounter(state, divisions);
}
BENCHMARK(BM_FractalNoiseStb)->Arg(20)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond);
#endif

// range(0): divisions; range(1): 0 height map, 1 triangle mesh.
void BM_FractalWholeOk(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    const bool mesh = state.range(1) != 0;
    const QxFractalTerrainValues values = fractalBenchValues(divisions);
    const QxFractalDraws draws = fractalBenchDraws();
    Qx3DTMatrix placement;
    makeRotationMatrix(placement, 0.1, 0.2, 0.3);
    const double angles[3] = {0.1, 0.2, 0.3};
    for (auto _ : state) {
        const QxFractalTerrain terrain = generateFractalTerrain(values, draws);
        std::unique_ptr<QxModelFigure> figure =
            mesh ? makeFractalMeshFigure(terrain, values, placement, nullptr)
                 : makeFractalHeightMapFigure(terrain, values, placement, angles, nullptr);
        benchmark::DoNotOptimize(figure.get());
    }
    state.SetLabel(mesh ? "triangle mesh" : "height map");
    setNoiseCounter(state, divisions);
}
BENCHMARK(BM_FractalWholeOk)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({256, 0})
    ->Args({256, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
