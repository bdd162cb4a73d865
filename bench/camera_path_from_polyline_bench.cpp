// Camera paths from one polyline of 10^6 vertices (vertices per second): the
// stations of its strand alone, and the whole commit into a document
// (conversion, figure, removal of the polyline, undo record).

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "interaction/QxCameraPathStations.h"
#include "interaction/QxCameraPathsFromPolylines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Both benchmarks read the same helix, built once before any timing. The first splits it into
// strands and derives the stations of the first strand, dropping everything after each iteration.
// The second gives each iteration its own document and pauses the clock while that is set up and
// torn down.
constexpr int vertexCount = 1000000;

// A helix, so that every station has a distinct direction.
const QxPointList& helix() {
    static const std::unique_ptr<QxPointList> list = [] {
        std::vector<Qx3DPoint> points;
        points.reserve(vertexCount);
        for (int i = 0; i < vertexCount; ++i) {
            const double t = i * 0.01;
            // A step of 0.01 radians at radius 10 makes about 628 vertices per turn, with
            // neighbours roughly 0.11 apart.
            points.emplace_back(10.0 * std::cos(t), 10.0 * std::sin(t), 0.05 * i);
        }
        auto made = std::make_unique<QxPointList>();
        made->setPoints(points);
        return made;
    }();
    return *list;
}

void stationsOfOneStrand(benchmark::State& state) {
    const QxPointList& list = helix();
    for (auto _ : state) {
        auto strands = getPolylineStrands(list);
        // The segments are reordered in place before the stations are made from them, which is why
        // each iteration fetches its strands anew.
        orderStrandSegments(strands.front());
        QxCameraPathStations stations =
            makeCameraPathStations(strands.front(), cameraLooksAlongPath, {});
        benchmark::DoNotOptimize(stations.upperPoints.data());
    }
    state.SetItemsProcessed(state.iterations() * vertexCount);
}
BENCHMARK(stationsOfOneStrand)->Unit(benchmark::kMillisecond);

void commitIntoDocument(benchmark::State& state) {
    const QxPointList& list = helix();
    const std::string folder =
        (std::filesystem::temp_directory_path() / "km-bench-camera-path").string();
    for (auto _ : state) {
        state.PauseTiming();
        // The commit removes the polyline it converts, so a document can serve one iteration only.
        auto document = std::make_unique<CMy3DViewDoc>(folder);
        document->addFigure(new QxPolylineFigure(list, document->getMaterialList()[0]));
        state.ResumeTiming();
        // Index 0 picks the polyline added above.
        makeCameraPathsFromPolylines(*document, {0}, u"Path", cameraLooksAlongPath, {});
        state.PauseTiming();
        // Freed explicitly while the clock is paused; left to the end of the scope, the
        // destruction would be timed.
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * vertexCount);
}
BENCHMARK(commitIntoDocument)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
