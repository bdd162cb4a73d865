// Subdivision and corner cut of every triangle of a closed, gently curved mesh
// of 10^6 triangles (a torus). Each iteration works on a fresh copy; building
// the copy is not timed.

#include "mesh/QxMeshCornerCut.h"
#include "mesh/QxMeshTriangleSubdivision.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int ringCount = 1000; // around the torus
constexpr int tubeCount = 500;  // around the tube: 2 x 1000 x 500 = 10^6 triangles

std::unique_ptr<QxTriangleMesh> makeTorus() {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    const double pi = 3.14159265358979;
    for (int i = 0; i < ringCount; ++i) {
        const double a = 2.0 * pi * i / ringCount;
        for (int j = 0; j < tubeCount; ++j) {
            const double b = 2.0 * pi * j / tubeCount;
            const double r = 3.0 + std::cos(b);
            points.emplace_back(r * std::cos(a), r * std::sin(a), std::sin(b));
        }
    }
    auto index = [](int i, int j) {
        return static_cast<std::int32_t>((i % ringCount) * tubeCount + j % tubeCount);
    };
    for (int i = 0; i < ringCount; ++i) {
        for (int j = 0; j < tubeCount; ++j) {
            c0.push_back(index(i, j));
            c1.push_back(index(i + 1, j));
            c2.push_back(index(i + 1, j + 1));
            c0.push_back(index(i, j));
            c1.push_back(index(i + 1, j + 1));
            c2.push_back(index(i, j + 1));
        }
    }
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, points, c0, c1, c2);
    return mesh;
}

void BM_SubdivideWholeMesh(benchmark::State& state) {
    const bool curved = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto mesh = makeTorus();
        const std::vector<bool> selection(static_cast<std::size_t>(mesh->getFaceCount()), true);
        std::vector<float> a, b;
        std::vector<std::int32_t> counts;
        state.ResumeTiming();
        subdivideMeshTriangles(*mesh, a, b, counts, selection, curved, false, 60.0);
        benchmark::DoNotOptimize(mesh->getFaceCount());
        state.PauseTiming();
        mesh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * ringCount * tubeCount);
}
BENCHMARK(BM_SubdivideWholeMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CutCornersOfWholeMesh(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto mesh = makeTorus();
        const std::size_t count = static_cast<std::size_t>(mesh->getFaceCount());
        const std::vector<bool> chosen(count, true);
        std::vector<bool> selection(count, false);
        state.ResumeTiming();
        cutMeshCorners(chosen, *mesh, selection);
        benchmark::DoNotOptimize(mesh->getFaceCount());
        state.PauseTiming();
        mesh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * ringCount * tubeCount);
}
BENCHMARK(BM_CutCornersOfWholeMesh)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
