// One drag step of the control-point move's global deformation on a
// triangle mesh of 10^5 vertices (a 316 x 316 grid): the falloff spread of
// 1, 100 and 1000 moved points and the undo of the previous step, as every
// drag step does (it takes back the last step and applies the total move).
// The plain variant hides the falloff's reach, so every vertex sums over
// every moved point, as the spread did before it had a grid.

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

// The falloff without its reach.
class PlainFalloff : public QxInfluenceFunction {
public:
    explicit PlainFalloff(const QxControlPointFalloff& falloff) : falloff_(falloff) {}
    Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                           const Qx3DPoint& origin) const override {
        return falloff_.displacement(position, offset, origin);
    }

private:
    const QxControlPointFalloff& falloff_;
};

void falloffDragStepWith(benchmark::State& state, bool plain) {
    const int moved = static_cast<int>(state.range(0));
    std::unique_ptr<QxTriangleMeshFigure> figure = makeFalloffMesh();
    const QxControlPointFalloff cylinder(2.0, 2.0, QxControlPointFalloff::spline,
                                         QxControlPointFalloff::spline);
    const PlainFalloff plainCylinder(cylinder);
    const QxInfluenceFunction& falloff =
        plain ? static_cast<const QxInfluenceFunction&>(plainCylinder) : cylinder;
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

void falloffDragStep(benchmark::State& state) {
    falloffDragStepWith(state, false);
}
void falloffDragStepPlain(benchmark::State& state) {
    falloffDragStepWith(state, true);
}

BENCHMARK(falloffDragStep)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(falloffDragStepPlain)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
