// Mesh clean-ups that change topology without changing shape: collapses of
// superfluous edge vertices (collapses per second, through the working mesh and
// its arena) and Delaunay / area edge flips (flips per second).

#include "figures/trimesh/QxTriangleMesh.h"
#include "mesh/QxEdgeFlips.h"
#include "mesh/QxSuperfluousEdgeVertices.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct IndexedMesh {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;

    void add(std::int32_t a, std::int32_t b, std::int32_t c) {
        c0.push_back(a);
        c1.push_back(b);
        c2.push_back(c);
    }
};

// `rows` flat strips of 1 x n cells side by side along y (not joined), every
// vertex but the strip corners on a straight border: about 2n collapses each.
IndexedMesh strips(int rows, int n) {
    IndexedMesh m;
    for (int r = 0; r < rows; ++r) {
        const auto base = static_cast<std::int32_t>(m.points.size());
        for (int i = 0; i <= n; ++i) {
            m.points.emplace_back(i, 2.0 * r, 0);
            m.points.emplace_back(i, 2.0 * r + 1.0, 0);
        }
        for (int i = 0; i < n; ++i) {
            const std::int32_t a = base + 2 * i;
            m.add(a, a + 2, a + 1);
            m.add(a + 1, a + 2, a + 3);
        }
    }
    return m;
}

// An n x n grid, squashed along y and moved by a fixed pseudo-random amount,
// split along one diagonal per cell: many edges are not Delaunay. `bump`
// lifts the points off the plane.
IndexedMesh jitteredGrid(int n, double bump) {
    IndexedMesh m;
    std::uint32_t seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    };
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            m.points.emplace_back(i + 0.4 * next(), 0.3 * j + 0.1 * next(), bump * next());
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::int32_t a = j * (n + 1) + i;
            m.add(a, a + 1, a + n + 2);
            m.add(a, a + n + 2, a + n + 1);
        }
    }
    return m;
}

void BM_RemoveSuperfluousEdgeVertices(benchmark::State& state) {
    const IndexedMesh m = strips(static_cast<int>(state.range(0)), 1000);
    std::int64_t collapses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<QxHeapTriangleMesh>();
        std::vector<bool> taken;
        buildHeapMeshFromIndexedTriangles(*work, taken, m.points, m.c0, m.c1, m.c2);
        const int before = work->getVertexCount();
        state.ResumeTiming();
        removeSuperfluousEdgeVertices(*work);
        state.PauseTiming();
        collapses += before - work->getVertexCount();
        work.reset();
        QxMeshElementHeap::destroy();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(collapses);
}
BENCHMARK(BM_RemoveSuperfluousEdgeVertices)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The whole clean-up of a figure's mesh: working copy, collapses, rebuild.
void BM_RemoveSuperfluousEdgeVerticesOfMesh(benchmark::State& state) {
    const IndexedMesh m = strips(static_cast<int>(state.range(0)), 1000);
    std::int64_t collapses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QxTriangleMesh mesh;
        std::vector<bool> accepted;
        mesh.build(accepted, m.points, m.c0, m.c1, m.c2);
        const int before = mesh.getVertexCount();
        state.ResumeTiming();
        removeSuperfluousEdgeVertices(mesh);
        state.PauseTiming();
        collapses += before - mesh.getVertexCount();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(collapses);
}
BENCHMARK(BM_RemoveSuperfluousEdgeVerticesOfMesh)->Arg(100)->Unit(benchmark::kMillisecond);

template <bool Delaunay> void BM_FlipEdges(benchmark::State& state) {
    const IndexedMesh m = jitteredGrid(static_cast<int>(state.range(0)), Delaunay ? 0.0 : 0.5);
    std::int64_t flips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QxTriangleMesh mesh;
        std::vector<bool> accepted;
        mesh.build(accepted, m.points, m.c0, m.c1, m.c2);
        state.ResumeTiming();
        const std::size_t made =
            Delaunay ? flipEdgesToDelaunay(mesh) : flipEdgesToMinimizeArea(mesh);
        flips += static_cast<std::int64_t>(made);
    }
    state.SetItemsProcessed(flips);
}
// 2 x 224^2 and 2 x 707^2: about 10^5 and 10^6 triangles.
BENCHMARK_TEMPLATE(BM_FlipEdges, true)->Arg(224)->Arg(707)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FlipEdges, false)->Arg(224)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
