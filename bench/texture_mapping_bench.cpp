// One drag step of the texture placement (undo the preview, snapshot again,
// map every triangle) per method, on wavy grid meshes of about 10^5 and 10^6
// triangles. No Debian library does this; the numbers stand alone. The
// memory one snapshot of the mapped mesh takes (the heap in use before and
// after making the record, bench/bench_heap_bytes.h) is reported as a counter.

#include "bench/bench_grid_mesh.h"
#include "bench/bench_heap_bytes.h"
#include "bench/bench_view_manager.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "materials/textures/QxTextureMappingHandler.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// state.range(0): grid side; state.range(1): method.
void textureMappingDragStep(benchmark::State& state) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / "km-bench-texture-mapping").string();
    CMy3DViewDoc document(folder);
    BenchViewManager views(&document);
    QxTriangleMeshFigure* mesh = benchGridMeshFigure(static_cast<int>(state.range(0)));
    document.addFigure(mesh);
    QxTexture texture(QxImageBuffer(4, 4), nullptr);
    QxTextureMappingHandler handler(views, document, false, &texture);
    handler.form().values.method = static_cast<int>(state.range(1));
    handler.begin({{mesh, true, {}}});
    float start = 0.0f;
    for (auto _ : state) {
        start += 0.01f;
        handler.form().values.startU = start;
        handler.applyMapping();
        benchmark::DoNotOptimize(mesh->getTriangleTextureCoords(0, 0));
    }
    const auto triangles = static_cast<double>(mesh->getTriangleCount());
    state.counters["triangles"] = triangles;
    // One snapshot of the previewed mesh, as every drag step takes it.
    const std::int64_t heapBefore = benchHeapBytesInUse();
    auto snapshot = std::make_unique<QxTriangleMeshTextureUndoRecord>(mesh);
    const std::int64_t heapAfter = benchHeapBytesInUse();
    snapshot.reset();
    state.counters["snapshot_MB"] = static_cast<double>(heapAfter - heapBefore) / 1.0e6;
    state.SetItemsProcessed(state.iterations() * mesh->getTriangleCount());
    handler.cancel();
}
BENCHMARK(textureMappingDragStep)
    ->ArgsProduct({{224, 708}, {0, 1, 2, 3}})
    ->ArgNames({"side", "method"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
