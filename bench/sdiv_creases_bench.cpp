// The crease accessors of a control mesh as the native reader and the crease
// undo record use them: every face's edge creases read and written one face
// at a time, and every edge's crease through one call with all edge numbers.
// A size x size quad grid has about 4 size^2 half-edges (size 100: 40 k).
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void buildGrid(QxSDivSurfaceMesh& mesh, int size) {
    std::vector<Qx3DPoint> p;
    const int row = size + 1;
    for (int y = 0; y <= size; ++y) {
        for (int x = 0; x <= size; ++x) {
            p.emplace_back(x, y, 0.0);
        }
    }
    std::vector<std::vector<std::int32_t>> faces;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int a = y * row + x;
            faces.push_back({a, a + 1, a + row + 1, a + row});
        }
    }
    const std::vector<std::int32_t> counts(faces.size(), 4);
    mesh.build(p, faces, counts, {}, {});
    mesh.rebuildArrays();
}

void BM_FaceEdgeCreasesEveryFace(benchmark::State& state) {
    QxSDivSurfaceMesh mesh(7);
    buildGrid(mesh, static_cast<int>(state.range(0)));
    std::vector<bool> creases;
    for (auto _ : state) {
        for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
            mesh.getFaceEdgeCreases(f, creases);
            creases[0] = !creases[0];
            mesh.setFaceEdgeCreases(f, creases);
        }
    }
    state.counters["halfEdges"] = mesh.edgeCount;
}
BENCHMARK(BM_FaceEdgeCreasesEveryFace)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_EdgeCreasesAllEdges(benchmark::State& state) {
    QxSDivSurfaceMesh mesh(7);
    buildGrid(mesh, static_cast<int>(state.range(0)));
    std::vector<std::int32_t> numbers;
    for (std::int32_t e = mesh.edgeCount - 1; e >= 0; --e) {
        numbers.push_back(e);
    }
    std::vector<bool> creases;
    for (auto _ : state) {
        creases.clear();
        mesh.getEdgeCreases(numbers, creases);
        mesh.setEdgeCreases(numbers, creases);
    }
    state.counters["halfEdges"] = mesh.edgeCount;
}
BENCHMARK(BM_EdgeCreasesAllEdges)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
