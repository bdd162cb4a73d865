// Collada import: files of 10^4, 10^5 and 10^6 triangles (positions, normals,
// one texture-coordinate set) and of a chain of 1,000 animated rotate joints,
// written once by our exporter into a private temporary folder, read into a
// read batch; against assimp's importer (no post-processing) on the same
// files, in bytes per second.

#include "bench/bench_collada_documents.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/collada/QxColladaImport.h"
#include "exchange/collada/QxColladaWriteDocument.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"

#ifdef KM_BENCH_WITH_ASSIMP
#include "bench_assimp.h"
#endif

#include "bench_busy_cores.h"
#include "bench_exchange.h"

#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::filesystem::path colladaImportBenchFolder() {
    return benchExchangeFolder("km-bench-collada-import");
}

// The file of `triangles` triangles (0: the rig), written once.
const std::string& colladaImportBenchFile(int triangles) {
    static std::map<int, std::string> files;
    auto found = files.find(triangles);
    if (found != files.end())
        return found->second;
    const std::string path =
        (colladaImportBenchFolder() / ("bench-" + std::to_string(triangles) + ".dae")).string();
    const std::unique_ptr<CMy3DViewDoc> document =
        // The rig as ten chains of 100 (the shape of the earliest figures,
        // kept so that they stay comparable).
        triangles == 0
            ? benchColladaRigDocument(colladaImportBenchFolder(), 100)
            : benchColladaGridDocument(benchColladaGrid(triangles), colladaImportBenchFolder());
    QxColladaWriteOptions options;
    colladaWriteDocument(*document, path, options);
    return files.emplace(triangles, path).first->second;
}

void colladaImportBenchOurs(benchmark::State& state, const std::string& path) {
    const std::uint64_t bytes = std::filesystem::file_size(path);
    QxMaterial material(u"m");
    for (auto _ : state) {
        auto batch = std::make_unique<QxNativeReadBatch>();
        std::vector<QxLoaderMessage> messages;
        std::any data;
        std::atomic<bool> stop{false};
        QxFileReadContext context{*batch, path, bytes, colladaImportBenchFolder().string() + "/", nullptr, &stop,
                                  true, messages, &material, QxExchangeOptions{}, data};
        if (!colladaImportScene(context)) {
            state.SkipWithError("the read failed");
            break;
        }
        state.PauseTiming();
        batch.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_ColladaImportMesh(benchmark::State& state) {
    colladaImportBenchOurs(state, colladaImportBenchFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ColladaImportMesh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColladaImportRig(benchmark::State& state) {
    colladaImportBenchOurs(state, colladaImportBenchFile(0));
}
BENCHMARK(BM_ColladaImportRig)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_ASSIMP
void colladaImportBenchAssimp(benchmark::State& state, const std::string& path) {
    const std::uint64_t bytes = std::filesystem::file_size(path);
    timeAssimpImport(state, path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_ColladaImportMeshAssimp(benchmark::State& state) {
    colladaImportBenchAssimp(state, colladaImportBenchFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ColladaImportMeshAssimp)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColladaImportRigAssimp(benchmark::State& state) {
    colladaImportBenchAssimp(state, colladaImportBenchFile(0));
}
BENCHMARK(BM_ColladaImportRigAssimp)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
