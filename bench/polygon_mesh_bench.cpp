// Polygon-mesh build from index lists and triangle-pair merging on a grid of
// 10^6 triangles (500 x 1000 squares, each cut along its diagonal, over a
// gentle height field). OpenMesh's PolyMesh built from the same index lists
// is the peer of the build when it is installed; it has no counterpart of the
// pair merge.
#include "figures/sdiv/QxSDivMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(KM_BENCH_WITH_OPENMESH)
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#endif

namespace {

// The faces are lists of indices into positions, wound the same way, and cornerCounts holds one
// entry per face in the same order, so the three vectors must be filled together.
struct IndexedGrid {
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> faces;
    std::vector<std::int32_t> cornerCounts;
};

// Built by the lambda on the first call and kept for the program's life. The benchmarks here call
// it ahead of their loops, so building the grid is never timed.
const IndexedGrid& grid() {
    static const IndexedGrid g = [] {
        constexpr int nx = 500;
        constexpr int ny = 1000;
        IndexedGrid out;
        out.positions.reserve((nx + 1) * (ny + 1));
        for (int y = 0; y <= ny; ++y) {
            for (int x = 0; x <= nx; ++x) {
                out.positions.emplace_back(x, y, 0.05 * std::sin(0.01 * x) * std::cos(0.01 * y));
            }
        }
        out.faces.reserve(2 * nx * ny);
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) {
                // Index of the square's lower corner; rows are nx + 1 = 501 points apart. For x =
                // 0, y = 1 it is 501, and the two faces become {501, 502, 1003} and {501, 1003,
                // 1002}, which share the diagonal from 501 to 1003.
                const std::int32_t a = y * (nx + 1) + x;
                out.faces.push_back({a, a + 1, a + nx + 2});
                out.faces.push_back({a, a + nx + 2, a + nx + 1});
            }
        }
        // Sized from faces, so this must come after the loops.
        out.cornerCounts.assign(out.faces.size(), 3);
        return out;
    }();
    return g;
}

void BM_SDivMeshBuild(benchmark::State& state) {
    const IndexedGrid& g = grid();
    for (auto _ : state) {
        // A fresh mesh for each pass; its construction and its destruction at the end of the body
        // are timed along with the build.
        QxSDivMesh mesh(0);
        benchmark::DoNotOptimize(mesh.build(g.positions, g.faces, g.cornerCounts, {}, {}));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.faces.size()));
}
BENCHMARK(BM_SDivMeshBuild)->Unit(benchmark::kMillisecond);

void BM_MergeTrianglePairs(benchmark::State& state) {
    const IndexedGrid& g = grid();
    // Declared outside the loop so that a merged mesh lives on until the assignment in the next
    // paused stretch. Declared inside, its destruction would count as merging time.
    std::unique_ptr<QxSDivMesh> mesh;
    for (auto _ : state) {
        state.PauseTiming(); // building the input (and freeing the last one) is not timed
        mesh = std::make_unique<QxSDivMesh>(0);
        mesh->build(g.positions, g.faces, g.cornerCounts, {}, {});
        state.ResumeTiming();
        // The merge works on the mesh in place, so a pass cannot reuse the mesh of the one before
        // it.
        mesh->mergeTrianglePairs(10.0, nullptr);
        benchmark::DoNotOptimize(mesh->faceCount);
    }
    // Counts the input triangles, 10^6 per pass, not the faces left after merging.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.faces.size()));
}
BENCHMARK(BM_MergeTrianglePairs)->Unit(benchmark::kMillisecond);

#if defined(KM_BENCH_WITH_OPENMESH)
void BM_OpenMeshPolyMeshBuild(benchmark::State& state) {
    const IndexedGrid& g = grid();
    for (auto _ : state) {
        OpenMesh::PolyMesh_ArrayKernelT<> mesh;
        std::vector<OpenMesh::VertexHandle> vertices;
        // Handles are stored in the order of positions, so the index lists can look them up
        // directly.
        vertices.reserve(g.positions.size());
        for (const Qx3DPoint& p : g.positions) {
            vertices.push_back(mesh.add_vertex(OpenMesh::Vec3f(
                static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z))));
        }
        // Kept outside the face loop so that its storage is reused; clear() empties it without
        // giving the memory back.
        std::vector<OpenMesh::VertexHandle> corners;
        for (const auto& f : g.faces) {
            corners.clear();
            for (std::int32_t i : f) {
                corners.push_back(vertices[i]);
            }
            mesh.add_face(corners);
        }
        benchmark::DoNotOptimize(mesh.n_faces());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.faces.size()));
}
BENCHMARK(BM_OpenMeshPolyMeshBuild)->Unit(benchmark::kMillisecond);
#endif

} // namespace
BENCHMARK_MAIN();
