// Collada export: grid meshes of 10^4, 10^5 and 10^6 triangles with normals
// and one texture-coordinate set, and a chain of 1,000 animated rotate
// joints, written to a private temporary folder; against assimp's Collada
// exporter given the same data as an aiScene.

#include "bench_collada_documents.h"
#include "bench_temp_folder.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/collada/QxColladaWriteDocument.h"

#ifdef KM_BENCH_WITH_ASSIMP
#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#endif

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The benchmarks prepare their scene before the timed loop and then write it to the same path in
// every iteration, our exporter to bench.dae and assimp to assimp.dae, in one folder that is set
// up on first use. The rate is counted in bytes of the written file. An exporter with wordier
// output therefore shows a higher rate for the same time, so the time per iteration is the direct
// comparison between the two.
std::filesystem::path colladaBenchFolder() {
    static const std::filesystem::path folder = benchTempFolder("km-bench-collada-export");
    return folder;
}

void colladaBenchExport(benchmark::State& state, CMy3DViewDoc& document) {
    const std::string path = (colladaBenchFolder() / "bench.dae").string();
    QxColladaWriteOptions options;
    std::size_t bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(colladaWriteDocument(document, path, options));
        // Only the last size is kept and later multiplied by the iteration count, which relies on
        // each iteration writing the same document with the same options.
        bytes = std::filesystem::file_size(path);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_ColladaExportMesh(benchmark::State& state) {
    const BenchColladaGrid grid = benchColladaGrid(static_cast<int>(state.range(0)));
    const std::unique_ptr<CMy3DViewDoc> document =
        benchColladaGridDocument(grid, colladaBenchFolder());
    colladaBenchExport(state, *document);
}
BENCHMARK(BM_ColladaExportMesh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColladaExportRig(benchmark::State& state) {
    // One chain of 1,000 joints.
    const std::unique_ptr<CMy3DViewDoc> document =
        benchColladaRigDocument(colladaBenchFolder(), 1000);
    colladaBenchExport(state, *document);
}
BENCHMARK(BM_ColladaExportRig)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_ASSIMP
// The grid as assimp's scene: one mesh of per-corner vertices with normals and
// one UV channel, one material.
std::unique_ptr<aiScene> colladaBenchAssimpScene(const BenchColladaGrid& colladaGrid) {
    const BenchGrid& grid = colladaGrid.mesh;
    // The scene's destructor frees the nodes, materials and meshes attached to it, so they are
    // allocated with new, and the arrays with new[], as assimp expects.
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("root");
    scene->mRootNode->mNumMeshes = 1;
    // The entry is an index into the scene's mMeshes, not a count; it places mesh 0 in the node
    // tree.
    scene->mRootNode->mMeshes = new unsigned[1]{0};
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
    auto* mesh = new aiMesh();
    mesh->mMaterialIndex = 0;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    const auto faces = static_cast<unsigned>(grid.c0.size());
    // Corners are not shared between triangles, so 10,000 triangles become 30,000 vertices.
    mesh->mNumVertices = 3 * faces;
    mesh->mVertices = new aiVector3D[3 * faces];
    mesh->mNormals = new aiVector3D[3 * faces];
    mesh->mTextureCoords[0] = new aiVector3D[3 * faces];
    // Texture coordinates are stored as 3D vectors; this marks only the first two components as
    // used.
    mesh->mNumUVComponents[0] = 2;
    mesh->mNumFaces = faces;
    mesh->mFaces = new aiFace[faces];
    for (unsigned f = 0; f < faces; ++f) {
        const std::int32_t corners[3] = {grid.c0[f], grid.c1[f], grid.c2[f]};
        aiFace& face = mesh->mFaces[f];
        face.mNumIndices = 3;
        face.mIndices = new unsigned[3];
        for (unsigned k = 0; k < 3; ++k) {
            const Qx3DPoint& p = grid.points[static_cast<std::size_t>(corners[k])];
            // Corner k of face f owns vertex 3 * f + k, so face 2 uses vertices 6, 7 and 8. The
            // same number serves as its index below.
            const unsigned v = 3 * f + k;
            mesh->mVertices[v] = aiVector3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
            mesh->mNormals[v] = aiVector3D(0, 0, 1);
            mesh->mTextureCoords[0][v] = aiVector3D(static_cast<float>(p.x / colladaGrid.side),
                                                    static_cast<float>(p.y / colladaGrid.side), 0);
            face.mIndices[k] = v;
        }
    }
    scene->mNumMeshes = 1;
    // From here the scene owns the mesh, including its vertex and face arrays.
    scene->mMeshes = new aiMesh*[1]{mesh};
    return scene;
}

void BM_ColladaExportMeshAssimp(benchmark::State& state) {
    const BenchColladaGrid grid = benchColladaGrid(static_cast<int>(state.range(0)));
    const std::unique_ptr<aiScene> scene = colladaBenchAssimpScene(grid);
    const std::string path = (colladaBenchFolder() / "assimp.dae").string();
    // Created once outside the loop, so the exporter's own setup is not timed.
    Assimp::Exporter exporter;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // "collada" is assimp's identifier for the format. On failure the error is recorded and
        // the loop left at once, since SkipWithError does not end the current pass by itself.
        if (exporter.Export(scene.get(), "collada", path) != aiReturn_SUCCESS) {
            state.SkipWithError(exporter.GetErrorString());
            break;
        }
        bytes = std::filesystem::file_size(path);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
// The same three sizes as BM_ColladaExportMesh, so the results pair up case by case.
BENCHMARK(BM_ColladaExportMeshAssimp)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
