// 10^6 texture-space edges drawn into a 4096 x 4096 texture, in edges per
// second: short edges of a fine mesh layout inside the unit square, and the
// same layout shifted by 0.9 in u, so that it runs across a tile border and
// most of it is wrapped back into the image.

#include "commands/document/QxTextureEdgeProjection.h"
#include "geometry/QxImageBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int projectionSide = 4096;
constexpr int projectionEdges = 1000000;

std::vector<QxTextureEdge> projectionBenchEdges(double shift) {
    // A 500 x 500 grid of cells with two triangles each: four edges a cell.
    std::vector<QxTextureEdge> edges;
    edges.reserve(projectionEdges);
    const int cells = 500;
    const double step = 1.0 / cells;
    for (int j = 0; j < cells && edges.size() < projectionEdges; ++j) {
        for (int i = 0; i < cells && edges.size() < projectionEdges; ++i) {
            const double u = i * step + shift;
            const double v = j * step;
            edges.push_back({u, v, u + step, v, nullptr});
            edges.push_back({u + step, v, u, v + step, nullptr});
            edges.push_back({u, v + step, u, v, nullptr});
            edges.push_back({u + step, v, u + step, v + step, nullptr});
        }
    }
    return edges;
}

void projectionBench(benchmark::State& state, double shift) {
    const std::vector<QxTextureEdge> edges = projectionBenchEdges(shift);
    QxImageBuffer image(projectionSide, projectionSide);
    std::vector<double> xs;
    std::vector<double> ys;
    for (auto _ : state) {
        image.fillRect(0, 0, projectionSide - 1, projectionSide - 1, 255, 255, 255);
        for (const QxTextureEdge& edge : edges)
            drawTextureEdge(image, edge, xs, ys);
        benchmark::DoNotOptimize(image.pixels()[0]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(edges.size()));
}

void BM_TextureEdgesInsideOneTile(benchmark::State& state) {
    projectionBench(state, 0.0);
}
BENCHMARK(BM_TextureEdgesInsideOneTile)->Unit(benchmark::kMillisecond);

void BM_TextureEdgesAcrossTileBorders(benchmark::State& state) {
    projectionBench(state, 0.9);
}
BENCHMARK(BM_TextureEdgesAcrossTileBorders)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
