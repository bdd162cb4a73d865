// One drag step of the control-point move's global deformation on a figure
// of 10^5 control points (a 316 x 316 grid polyline): the falloff spread of
// 1, 100 and 1000 moved points, then its undo, as every drag step does.

#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "operations/QxControlPointFalloff.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int gridSide = 316;

std::unique_ptr<QxPolylineFigure> makeFalloffGrid() {
    std::vector<Qx3DPoint> points;
    points.reserve(gridSide * gridSide);
    for (int j = 0; j < gridSide; ++j)
        for (int i = 0; i < gridSide; ++i)
            points.emplace_back(i * 0.1, j * 0.1, 0.0);
    QxPointList list;
    list.setPoints(points);
    return std::make_unique<QxPolylineFigure>(list, nullptr);
}

void falloffDragStep(benchmark::State& state) {
    const int moved = static_cast<int>(state.range(0));
    std::unique_ptr<QxPolylineFigure> figure = makeFalloffGrid();
    const QxControlPointFalloff falloff(2.0, 2.0, QxControlPointFalloff::spline,
                                        QxControlPointFalloff::spline);
    // Moved points spread over the grid.
    std::vector<int> chosen;
    const int stride = gridSide * gridSide / moved;
    for (int k = 0; k < moved; ++k)
        chosen.push_back(k * stride);
    for (auto _ : state) {
        std::vector<int> indices = chosen;
        std::vector<Qx3DPoint> offsets(indices.size(), Qx3DPoint(0.0, 0.0, 0.5));
        figure->moveControlPoints(offsets, indices, falloff);
        figure->unmoveControlPoints(offsets, indices);
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(gridSide) * gridSide);
}

BENCHMARK(falloffDragStep)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
