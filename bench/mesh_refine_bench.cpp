// Subdivision and corner cut of every triangle of a closed, gently curved mesh
// of 10^6 triangles (a torus). Each iteration works on a fresh copy; building
// the copy is not timed.

#include "mesh/QxMeshCornerCut.h"
#include "mesh/QxMeshTriangleSubdivision.h"

#include "bench_small_torus.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int ringCount = 1000; // around the torus
constexpr int tubeCount = 500;  // around the tube: 2 x 1000 x 500 = 10^6 triangles

// Generates the lists and the mesh anew on each call, so both benchmarks call it only while timing
// is paused.
std::unique_ptr<QxTriangleMesh> makeTorus() {
    const BenchTorusLists t = benchTorusLists(ringCount, tubeCount);
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, t.points, t.c0, t.c1, t.c2);
    return mesh;
}

void BM_SubdivideWholeMesh(benchmark::State& state) {
    // Argument 0 runs the flat subdivision and 1 the curved one, as two separate rows.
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
        // Released by hand while the clock is stopped; left to the end of the scope, freeing the
        // mesh would be timed.
        mesh.reset();
        state.ResumeTiming();
    }
    // Counts the 10^6 input triangles per iteration, not the larger number that results. The
    // product starts from the 64-bit iteration count, so it is computed in 64 bits throughout.
    state.SetItemsProcessed(state.iterations() * 2 * ringCount * tubeCount);
}
BENCHMARK(BM_SubdivideWholeMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CutCornersOfWholeMesh(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto mesh = makeTorus();
        const std::size_t count = static_cast<std::size_t>(mesh->getFaceCount());
        const std::vector<bool> chosen(count, true);
        // Every triangle is chosen for cutting while the selection starts empty. The call may
        // change the selection, so it is made afresh each time, like the mesh.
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
