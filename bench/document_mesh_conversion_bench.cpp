// Curved figures turned into triangle-mesh figures: a 50 × 50-span bicubic
// surface sampled 4 × 4 per span (80,000 triangles), and a subdivision surface
// on a 50 × 50 quad control grid at level 3 (320,000 triangles), converted
// with its subdivided cache already built and with the cache dropped first;
// also the detached subdivided copy the exchange writers make of it.

#include "document/QxMeshConversion.h"
#include "document/QxSDivConversion.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include "bench_span_knots.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int degree = 3;
constexpr int spans = 50;
constexpr int samplesPerSpan = 4;
constexpr int gridSize = 50; // control quads per side of the subdivision surface
constexpr int sdivLevel = 3;

// An open bicubic of spans x spans spans, a wavy sheet.
QxNurbsSurface* makeSurface() {
    return benchSpanKnotSurface(degree, spans, [](int i, int j) {
        return Qx4DPoint(i * 0.1, j * 0.1, std::sin(i * 0.3) + std::cos(j * 0.2), 1.0);
    });
}

// A gridSize x gridSize quad grid over a height field.
std::unique_ptr<QxSDivSurfaceFigure> makeSubdivisionFigure() {
    const int row = gridSize + 1;
    std::vector<Qx3DPoint> positions;
    for (int y = 0; y <= gridSize; ++y) {
        for (int x = 0; x <= gridSize; ++x)
            positions.emplace_back(x, y, std::sin(x * 0.3) + std::cos(y * 0.2));
    }
    std::vector<std::vector<std::int32_t>> faces;
    for (int y = 0; y < gridSize; ++y) {
        for (int x = 0; x < gridSize; ++x) {
            const int a = y * row + x;
            faces.push_back({a, a + 1, a + row + 1, a + row});
        }
    }
    const std::vector<std::int32_t> counts(faces.size(), 4);
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    if (!mesh->build(positions, faces, counts, {}, {}))
        return nullptr;
    mesh->rebuildArrays();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->level = sdivLevel;
    figure->setShape(mesh.release());
    return figure;
}

void BM_SurfaceToMesh(benchmark::State& state) {
    QxNurbsSurfaceFigure figure;
    figure.showSurface = false; // setShape builds the wireframe only
    figure.setShape(makeSurface());
    int triangles = 0;
    for (auto _ : state) {
        auto mesh = makeMeshFigureFromSurface(figure, samplesPerSpan, samplesPerSpan);
        triangles = mesh ? mesh->getTriangleCount() : 0;
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["triangles"] = triangles;
    state.SetItemsProcessed(state.iterations() * triangles);
}

// Arg 0: the subdivided cache is built once beforehand; arg 1: it is dropped
// before every conversion, which then subdivides as well.
void BM_SubdivisionToMesh(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    auto figure = makeSubdivisionFigure();
    if (!figure || !figure->updateSubdivision()) {
        state.SkipWithError("no subdivided surface");
        return;
    }
    int triangles = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            figure->releaseCache();
            state.ResumeTiming();
        }
        auto mesh = makeMeshFigureFromFigure(*figure, false);
        triangles = mesh ? mesh->getTriangleCount() : 0;
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["triangles"] = triangles;
    state.SetItemsProcessed(state.iterations() * triangles);
}

void BM_SubdivisionDetachedCopy(benchmark::State& state) {
    auto figure = makeSubdivisionFigure();
    if (!figure) {
        state.SkipWithError("no subdivision surface");
        return;
    }
    for (auto _ : state) {
        auto copy = cloneDetached(*figure);
        benchmark::DoNotOptimize(copy.get());
    }
}

BENCHMARK(BM_SurfaceToMesh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SubdivisionToMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SubdivisionDetachedCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
