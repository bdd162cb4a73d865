// One drag step of the control-point move's global deformation on a
// triangle mesh of 10^5 vertices (a 316 x 316 grid): the falloff spread of
// 1, 100 and 1000 moved points and the undo of the previous step, as every
// drag step does (it takes back the last step and applies the total move).

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "operations/QxControlPointFalloff.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int falloffGridSide = 316;

std::unique_ptr<QxTriangleMeshFigure> makeFalloffMesh() {
    std::vector<Qx3DPoint> points;
    points.reserve(falloffGridSide * falloffGridSide);
    for (int j = 0; j < falloffGridSide; ++j)
        for (int i = 0; i < falloffGridSide; ++i)
            points.emplace_back(i * 0.1, j * 0.1, 0.0);
    std::vector<std::int32_t> c0, c1, c2;
    for (int j = 0; j + 1 < falloffGridSide; ++j)
        for (int i = 0; i + 1 < falloffGridSide; ++i) {
            const std::int32_t v = j * falloffGridSide + i;
            c0.push_back(v);
            c1.push_back(v + 1);
            c2.push_back(v + falloffGridSide + 1);
            c0.push_back(v);
            c1.push_back(v + falloffGridSide + 1);
            c2.push_back(v + falloffGridSide);
        }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, points, c0, c1, c2);
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(shape);
    return figure;
}

void falloffDragStep(benchmark::State& state) {
    const int moved = static_cast<int>(state.range(0));
    std::unique_ptr<QxTriangleMeshFigure> figure = makeFalloffMesh();
    const QxControlPointFalloff falloff(2.0, 2.0, QxControlPointFalloff::spline,
                                        QxControlPointFalloff::spline);
    // Moved points spread over the grid.
    std::vector<int> chosen;
    const int stride = falloffGridSide * falloffGridSide / moved;
    for (int k = 0; k < moved; ++k)
        chosen.push_back(k * stride);
    // The step before the first: its record is what each step undoes.
    std::vector<int> previousIndices = chosen;
    std::vector<Qx3DPoint> previousOffsets(chosen.size(), Qx3DPoint(0.0, 0.0, 0.5));
    figure->moveControlPoints(previousOffsets, previousIndices, falloff);
    for (auto _ : state) {
        figure->unmoveControlPoints(previousOffsets, previousIndices);
        previousIndices = chosen;
        previousOffsets.assign(chosen.size(), Qx3DPoint(0.0, 0.0, 0.5));
        figure->moveControlPoints(previousOffsets, previousIndices, falloff);
        benchmark::DoNotOptimize(previousIndices.data());
    }
    state.counters["spread"] = static_cast<double>(previousIndices.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(falloffGridSide) *
                            falloffGridSide);
}

BENCHMARK(falloffDragStep)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
