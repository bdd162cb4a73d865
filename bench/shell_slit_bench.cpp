// The live thickness and the slit on large meshes: one step of the upper
// face moving along the normals on a shell built from a grid of 10^6
// triangles; the slit's collection of the pickable inner edges of 10^6-edge
// meshes; and the cut with its opening along a staircase of 10^3 edges.
// No Debian library does these operations.

#include "document/CMy3DViewDoc.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "operations/QxEdgePickList.h"
#include "operations/QxGiveThicknessHandler.h"
#include "operations/QxSlitCut.h"

#include "bench_grid_mesh.h"
#include "bench_view_manager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The grid side whose mesh has about `triangles` triangles.
int shellSlitBenchSide(std::int64_t triangles) {
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 2.0)));
}

std::string shellSlitBenchFolder() {
    return (std::filesystem::temp_directory_path() / "km-shell-slit-bench").string();
}

// One move of the upper face along the vertex normals, as a drag's mouse
// move or a typed distance makes it (the last move undone first).
void BM_ThicknessStep(benchmark::State& state) {
    CMy3DViewDoc document(shellSlitBenchFolder());
    BenchViewManager views(&document);
    QxTriangleMeshFigure* figure = benchGridMeshFigure(shellSlitBenchSide(state.range(0)));
    document.addFigure(figure);
    QxGiveThicknessHandler handler(views);
    handler.build({0});
    if (handler.figures().empty()) {
        state.SkipWithError("the shell was not built");
        return;
    }
    double distance = 0.1;
    for (auto _ : state) {
        handler.moveAlongNormals(distance, false);
        distance = distance > 0.5 ? 0.1 : distance + 0.01;
    }
    state.counters["vertices"] = static_cast<double>(figure->getMesh()->getVertexCount());
    handler.pressCancel();
}
BENCHMARK(BM_ThicknessStep)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The pickable inner edges of a grid mesh (about 1.5 edges a triangle).
void BM_SlitEdgeCollection(benchmark::State& state) {
    CMy3DViewDoc document(shellSlitBenchFolder());
    BenchViewManager views(&document);
    QxTriangleMeshFigure* figure =
        benchGridMeshFigure(shellSlitBenchSide(state.range(0) * 2 / 3));
    document.addFigure(figure);
    const std::vector<QxModelFigure*> figures = {figure};
    QxEdgePickList edges(views);
    for (auto _ : state) {
        edges.collect(figures, QxEdgePickList::Kind::inner);
        benchmark::DoNotOptimize(edges.size());
    }
    state.counters["edges"] = static_cast<double>(figure->getMesh()->getEdgeCount());
    state.SetItemsProcessed(state.iterations() * figure->getMesh()->getEdgeCount());
}
BENCHMARK(BM_SlitEdgeCollection)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The ids of `count` edges of a staircase from grid point (first, first):
// right, up, right, up, ...
std::vector<int> shellSlitBenchStaircase(const QxTriangleMesh& mesh, int first, int count) {
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> byEnds;
    for (int e = 0; e < mesh.getEdgeCount(); ++e) {
        Qx3DSegment s;
        mesh.getEdgeSegment(e, s);
        std::pair<int, int> a(static_cast<int>(std::lround(s.getStart().x)),
                              static_cast<int>(std::lround(s.getStart().y)));
        std::pair<int, int> b(static_cast<int>(std::lround(s.getEnd().x)),
                              static_cast<int>(std::lround(s.getEnd().y)));
        if (b < a)
            std::swap(a, b);
        byEnds[{a, b}] = e;
    }
    std::vector<int> ids;
    std::pair<int, int> at(first, first);
    for (int k = 0; k < count; ++k) {
        const std::pair<int, int> next =
            k % 2 == 0 ? std::pair(at.first + 1, at.second) : std::pair(at.first, at.second + 1);
        const auto found = byEnds.find({at, next});
        if (found == byEnds.end())
            return {};
        ids.push_back(found->second);
        at = next;
    }
    return ids;
}

// The cut and its opening along 10^3 edges of a 6 x 10^5-triangle grid; the
// mesh is made anew, untimed, for every cut.
void BM_SlitCutAlongEdges(benchmark::State& state) {
    const int side = shellSlitBenchSide(600000);
    const int count = static_cast<int>(state.range(0));
    std::vector<int> ids;
    {
        std::unique_ptr<QxTriangleMeshFigure> probe(benchGridMeshFigure(side));
        ids = shellSlitBenchStaircase(*probe->getMesh(), 10, count);
    }
    if (ids.empty()) {
        state.SkipWithError("the staircase does not fit the grid");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QxTriangleMeshFigure> figure(benchGridMeshFigure(side));
        state.ResumeTiming();
        if (!slitFigure(*figure, ids, 0.05)) {
            state.SkipWithError("the cut was refused");
            break;
        }
        state.PauseTiming();
        figure.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SlitCutAlongEdges)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
