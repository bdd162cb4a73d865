// Conversion of the polygonized metaball field into a triangle-mesh figure,
// from about 10^4 to 10^6 polygons: one ball polygonized at finer and finer
// voxel sizes (the polygon count is reported as a counter). Each size runs on
// one thread and on all, idle and with every core busy.

#include "bench/bench_busy_cores.h"
#include "bench/bench_document.h"
#include "bench/bench_thread_count.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxMetaSurfaceRelaxation.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaSurfaceMesh.h"
#include "metaball/QxMetaballDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The visible sphere of a ball of radius 10 has an area of about 259; a cell
// crossed by it carries about one and a half polygons per squared cell size.
float voxelForPolygons(double polygons) {
    const double visible = 0.454202018947407 * 10.0;
    const double area = 4.0 * M_PI * visible * visible;
    return static_cast<float>(std::sqrt(1.5 * area / polygons));
}

// The benchmark ball's field at the voxel size that gives about `polygons`
// polygons; `surface` is null (and the row skipped) when it gave none.
struct BallField {
    BenchDocument document;
    QxMetaballDocument meta{document};
    const QxMetaBallElement ball{{Qx3DPoint(0.1, 0.2, 0.3), 10.0}, {200, 200, 200}, nullptr};
    const QxMetaSurface* surface = nullptr;

    explicit BallField(benchmark::State& state) {
        meta.setVoxelSizeValue(voxelForPolygons(static_cast<double>(state.range(0))));
        meta.changeMetaSurface(&ball, 1, nullptr, nullptr);
        surface = meta.getMetaSurface();
        if (surface == nullptr || surface->getPolygonTotal() == 0) {
            surface = nullptr;
            state.SkipWithError("no surface");
        }
    }
};

void convertField(benchmark::State& state, bool all) {
    const ThreadCount threads(all ? allThreads() : 1);
    BallField ballField(state);
    const QxMetaSurface* field = ballField.surface;
    if (field == nullptr)
        return;
    int faces = 0;
    for (auto _ : state) {
        std::unique_ptr<QxTriangleMeshFigure> figure = ballField.meta.makeTriangleMeshFromMetaSurface();
        faces = figure ? figure->getTriangleCount() : 0;
        benchmark::DoNotOptimize(figure.get());
    }
    state.counters["polygons"] = static_cast<double>(field->getPolygonTotal());
    state.counters["triangles"] = faces;
    state.SetItemsProcessed(state.iterations() * field->getPolygonTotal());
}

// The conversion's stages one by one, as makeTriangleMeshFromMetaSurface runs
// them: the seconds each takes per conversion are reported as counters.
void convertFieldStages(benchmark::State& state, bool all) {
    const ThreadCount threads(all ? allThreads() : 1);
    BallField ballField(state);
    const QxMetaSurface* field = ballField.surface;
    if (field == nullptr)
        return;
    using Clock = std::chrono::steady_clock;
    double seconds[4] = {};
    for (auto _ : state) {
        Clock::time_point at = Clock::now();
        auto lap = [&at](double& total) {
            const Clock::time_point now = Clock::now();
            total += std::chrono::duration<double>(now - at).count();
            at = now;
        };
        const std::vector<const QxMetaPolygon*> polygons = field->collectPolygons();
        lap(seconds[0]);
        std::unique_ptr<QxTriangleMeshShape> mesh =
            makeMetaSurfaceMesh(polygons, QxMetaballDocument::meshMergeTolerance);
        lap(seconds[1]);
        relaxMetaSurfaceMesh(*mesh, *field);
        lap(seconds[2]);
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        figure->smoothShading = true;
        figure->setShape(mesh.release());
        lap(seconds[3]);
        benchmark::DoNotOptimize(figure.get());
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["collect_s"] = seconds[0] / runs;
    state.counters["mesh_s"] = seconds[1] / runs;
    state.counters["relax_s"] = seconds[2] / runs;
    state.counters["normals_s"] = seconds[3] / runs;
}

void BM_ConvertFieldOneThread(benchmark::State& state) {
    convertField(state, false);
}
void BM_ConvertFieldAllThreads(benchmark::State& state) {
    convertField(state, true);
}
BENCHMARK(BM_ConvertFieldOneThread)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ConvertFieldAllThreads)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ConvertStagesOneThread(benchmark::State& state) {
    convertFieldStages(state, false);
}
void BM_ConvertStagesAllThreads(benchmark::State& state) {
    convertFieldStages(state, true);
}
BENCHMARK(BM_ConvertStagesOneThread)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ConvertStagesAllThreads)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
