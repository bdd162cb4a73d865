// A mesh from one million free triangles through the extension interface
// (km_triangleMesh_initWithTriangles: the arrays read, corners within 1e-5
// merged, the adjacency built, the normals computed), in triangles per
// second; against meshoptimizer's generateVertexRemap on the same corners,
// which merges only bitwise-equal corners and builds no adjacency, so it
// bounds from below what any welding of the same input costs.

#include "api/QxApiContext.h"
#include "api/public/km_api.h"
#include "document/CMy3DViewDoc.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#ifdef KM_BENCH_WITH_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

namespace {

// A grid of 500 x 1000 quads on a wavy sheet, two free triangles a quad:
// corner k of triangle i at index 3i + k of each array.
struct MeshExportBenchTriangles {
    static constexpr int columns = 500;
    static constexpr int rows = 1000;
    std::vector<double> x, y, z;

    MeshExportBenchTriangles() {
        const std::size_t corners = std::size_t{columns} * rows * 6;
        x.reserve(corners);
        y.reserve(corners);
        z.reserve(corners);
        auto corner = [&](int i, int j) {
            x.push_back(i * 0.01);
            y.push_back(j * 0.01);
            z.push_back(0.05 * ((i * 7 + j * 3) % 11));
        };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                corner(i, j);
                corner(i + 1, j);
                corner(i + 1, j + 1);
                corner(i, j);
                corner(i + 1, j + 1);
                corner(i, j + 1);
            }
    }
    std::uint32_t triangleCount() const { return static_cast<std::uint32_t>(x.size() / 3); }
};

const MeshExportBenchTriangles& meshExportBenchInput() {
    static const MeshExportBenchTriangles input;
    return input;
}

void BM_MeshExportInitWithTriangles(benchmark::State& state) {
    const MeshExportBenchTriangles& input = meshExportBenchInput();
    CMy3DViewDoc document(
        (std::filesystem::temp_directory_path() / "km-bench-mesh-exports").string());
    QxApiContext context(document, nullptr, nullptr);
    km_handle mesh = km_model_makeTriangleMesh();
    for (auto _ : state) {
        const km_bool built = km_triangleMesh_initWithTriangles(
            mesh, input.x.data(), input.y.data(), input.z.data(), input.triangleCount());
        benchmark::DoNotOptimize(built);
    }
    state.counters["vertices"] = km_triangleMesh_getVertexCount(mesh);
    km_object_decrementRefCount(mesh);
    state.SetItemsProcessed(state.iterations() * input.triangleCount());
}
BENCHMARK(BM_MeshExportInitWithTriangles)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_MESHOPTIMIZER
void BM_MeshoptimizerVertexRemap(benchmark::State& state) {
    const MeshExportBenchTriangles& input = meshExportBenchInput();
    const std::size_t corners = input.x.size();
    std::vector<double> interleaved(corners * 3);
    for (std::size_t i = 0; i < corners; ++i) {
        interleaved[3 * i] = input.x[i];
        interleaved[3 * i + 1] = input.y[i];
        interleaved[3 * i + 2] = input.z[i];
    }
    std::vector<unsigned int> remap(corners);
    for (auto _ : state) {
        const std::size_t unique = meshopt_generateVertexRemap(
            remap.data(), nullptr, corners, interleaved.data(), corners, sizeof(double) * 3);
        benchmark::DoNotOptimize(unique);
        state.counters["vertices"] = static_cast<double>(unique);
    }
    state.SetItemsProcessed(state.iterations() * input.triangleCount());
}
BENCHMARK(BM_MeshoptimizerVertexRemap)->Unit(benchmark::kMillisecond);
#endif

} // namespace
BENCHMARK_MAIN();
