// Bevel of half of a flat grid of about 10^6 triangles (the lower half of
// the rows selected), for each wall section with one and four divisions. The
// grid is rebuilt outside the timing before every run, since the bevel
// replaces the mesh's triangles.

#include "figures/trimesh/QxTriangleMesh.h"
#include "mesh/QxMeshBevel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int gridSize = 707; // 2 x 707 x 707 = 999,698 triangles

struct GridLists {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    std::vector<bool> lowerHalf;
};

const GridLists& gridLists() {
    static const GridLists lists = [] {
        GridLists g;
        for (int j = 0; j <= gridSize; ++j) {
            for (int i = 0; i <= gridSize; ++i) {
                // A gentle bump so that the normals differ from vertex to vertex.
                const double z = 0.001 * static_cast<double>((i * 7 + j * 13) % 17);
                g.points.emplace_back(i, j, z);
            }
        }
        for (int j = 0; j < gridSize; ++j) {
            for (int i = 0; i < gridSize; ++i) {
                const std::int32_t a = j * (gridSize + 1) + i;
                g.c0.push_back(a);
                g.c1.push_back(a + 1);
                g.c2.push_back(a + gridSize + 2);
                g.c0.push_back(a);
                g.c1.push_back(a + gridSize + 2);
                g.c2.push_back(a + gridSize + 1);
                g.lowerHalf.push_back(j < gridSize / 2);
                g.lowerHalf.push_back(j < gridSize / 2);
            }
        }
        return g;
    }();
    return lists;
}

std::unique_ptr<QxTriangleMesh> buildGrid() {
    const GridLists& g = gridLists();
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    mesh->build(accepted, g.points, g.c0, g.c1, g.c2);
    return mesh;
}

void BM_BevelHalfOfMesh(benchmark::State& state) {
    const auto section = static_cast<QxBevelSection>(state.range(0));
    const auto divisions = static_cast<unsigned>(state.range(1));
    const GridLists& g = gridLists();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QxTriangleMesh> mesh = buildGrid();
        std::vector<std::unique_ptr<QxTriangleMesh>> made;
        state.ResumeTiming();
        const bool done = bevelTriangles(*mesh, made, 0.2, 1.0, g.lowerHalf, section, divisions);
        if (!done) {
            state.SkipWithError("the bevel failed");
            break;
        }
        state.PauseTiming();
        mesh.reset();
        made.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.c0.size() / 2));
}

BENCHMARK(BM_BevelHalfOfMesh)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
