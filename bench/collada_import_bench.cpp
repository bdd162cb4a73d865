// Collada import: files of 10^4, 10^5 and 10^6 triangles (positions, normals,
// one texture-coordinate set) and of a chain of 1,000 animated rotate joints,
// written once by our exporter into a private temporary folder, read into a
// read batch; against assimp's importer (no post-processing) on the same
// files, in bytes per second.

#include "bench/bench_grid_mesh.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/collada/QxColladaImport.h"
#include "exchange/collada/QxColladaWriteDocument.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxImageBuffer.h"
#include "nurbs/QxBSplineCurve.h"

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

// A textured square grid of about `triangles` triangles.
std::unique_ptr<CMy3DViewDoc> colladaImportBenchMeshDocument(int triangles) {
    int side = 1;
    while (2 * side * side < triangles)
        ++side;
    const BenchGrid grid =
        benchGrid(side + 1, [](int c, int r) { return Qx3DPoint(c, r, 0.01 * ((r * 7 + c * 3) % 11)); });
    auto document = std::make_unique<CMy3DViewDoc>((colladaImportBenchFolder() / "autosave").string());
    auto* texture = new QxTexture(QxImageBuffer(4, 4), nullptr);
    texture->name = u"grid";
    document->getTextureList().push_back(texture);
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(document->getMaterialList().front());
    figure->setShape(grid.makeShape());
    for (std::size_t t = 0; t < grid.c0.size(); ++t) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->texture = texture;
        const std::int32_t corners[3] = {grid.c0[t], grid.c1[t], grid.c2[t]};
        for (int k = 0; k < 3; ++k) {
            const Qx3DPoint& p = grid.points[static_cast<std::size_t>(corners[k])];
            coords->u[k] = static_cast<float>(p.x / side);
            coords->v[k] = static_cast<float>(p.y / side);
        }
        figure->setTriangleTextureCoords(std::move(coords), static_cast<int>(t), kTextureStandard);
    }
    document->getFigureList().push_back(figure);
    return document;
}

// 1,000 rotate joints, each with a cubic curve, as ten chains of 100 (the
// shape of the earliest figures, kept so that they stay comparable).
std::unique_ptr<CMy3DViewDoc> colladaImportBenchRigDocument() {
    auto document = std::make_unique<CMy3DViewDoc>((colladaImportBenchFolder() / "autosave").string());
    QxGroupNode* parent = nullptr;
    for (int i = 0; i < 1000; ++i) {
        auto* joint = new QxGroupNode(u"j" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), 2);
        joint->position = Qx3DPoint(i, 0, 0);
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        curves.push_back(std::make_unique<QxBSplineCurve>(
            std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1},
            std::vector<Qx3DVector>{{0, 0, 1}, {0.2, 0.3, 1}, {0.5, 1, 1}, {0.8, 0.3, 1}, {1, 0, 1}}, 3, false));
        joint->setAnimationCurves(std::move(curves), {1.0f}, {0.0f});
        if (i % 100 == 0)
            parent = nullptr;
        if (parent != nullptr) {
            parent->addChild(joint);
            joint->setParent(parent);
        }
        document->getGroupList().push_back(joint);
        parent = joint;
    }
    return document;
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
        triangles == 0 ? colladaImportBenchRigDocument() : colladaImportBenchMeshDocument(triangles);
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
