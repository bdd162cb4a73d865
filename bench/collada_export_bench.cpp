// Collada export: grid meshes of 10^4, 10^5 and 10^6 triangles with normals
// and one texture-coordinate set, and a chain of 1,000 animated rotate
// joints, written to a private temporary folder; against assimp's Collada
// exporter given the same data as an aiScene.

#include "bench_temp_folder.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/collada/QxColladaWriteDocument.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxImageBuffer.h"
#include "nurbs/QxBSplineCurve.h"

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

std::filesystem::path colladaBenchFolder() {
    static const std::filesystem::path folder = benchTempFolder("km-bench-collada-export");
    return folder;
}

// A square grid of about `triangles` triangles in the plane z = 0.
struct ColladaBenchGrid {
    int side = 0;
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
};

ColladaBenchGrid colladaBenchGrid(int triangles) {
    ColladaBenchGrid grid;
    grid.side = 1;
    while (2 * grid.side * grid.side < triangles)
        ++grid.side;
    const int n = grid.side + 1;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            grid.points.emplace_back(c, r, 0.01 * ((r * 7 + c * 3) % 11));
    for (int r = 0; r < grid.side; ++r)
        for (int c = 0; c < grid.side; ++c) {
            const int a = r * n + c;
            grid.c0.insert(grid.c0.end(), {a, a});
            grid.c1.insert(grid.c1.end(), {a + 1, a + n + 1});
            grid.c2.insert(grid.c2.end(), {a + n + 1, a + n});
        }
    return grid;
}

// The grid as a textured mesh figure of a document with one texture.
std::unique_ptr<CMy3DViewDoc> colladaBenchMeshDocument(const ColladaBenchGrid& grid) {
    auto document = std::make_unique<CMy3DViewDoc>((colladaBenchFolder() / "autosave").string());
    auto* texture = new QxTexture(QxImageBuffer(4, 4), nullptr);
    texture->name = u"grid";
    document->getTextureList().push_back(texture);
    auto shape = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    shape->build(accepted, grid.points, grid.c0, grid.c1, grid.c2);
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(document->getMaterialList().front());
    figure->setShape(shape.release());
    for (std::size_t t = 0; t < grid.c0.size(); ++t) {
        auto c = std::make_unique<QxTriangleTexCoords>();
        c->texture = texture;
        const std::int32_t corners[3] = {grid.c0[t], grid.c1[t], grid.c2[t]};
        for (int k = 0; k < 3; ++k) {
            const Qx3DPoint& p = grid.points[static_cast<std::size_t>(corners[k])];
            c->u[k] = static_cast<float>(p.x / grid.side);
            c->v[k] = static_cast<float>(p.y / grid.side);
        }
        figure->setTriangleTextureCoords(std::move(c), static_cast<int>(t), kTextureStandard);
    }
    document->getFigureList().push_back(figure);
    return document;
}

// A chain of 1,000 rotate joints, each with a cubic curve.
std::unique_ptr<CMy3DViewDoc> colladaBenchRigDocument() {
    auto document = std::make_unique<CMy3DViewDoc>((colladaBenchFolder() / "autosave").string());
    QxGroupNode* parent = nullptr;
    for (int i = 0; i < 1000; ++i) {
        auto* joint = new QxGroupNode(u"j" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), 2);
        joint->position = Qx3DPoint(i, 0, 0);
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        curves.push_back(std::make_unique<QxBSplineCurve>(
            std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1},
            std::vector<Qx3DVector>{{0, 0, 1}, {0.2, 0.3, 1}, {0.5, 1, 1}, {0.8, 0.3, 1}, {1, 0, 1}}, 3, false));
        joint->setAnimationCurves(std::move(curves), {1.0f}, {0.0f});
        if (parent != nullptr) {
            parent->addChild(joint);
            joint->setParent(parent);
        }
        document->getGroupList().push_back(joint);
        parent = joint;
    }
    return document;
}

void colladaBenchExport(benchmark::State& state, CMy3DViewDoc& document) {
    const std::string path = (colladaBenchFolder() / "bench.dae").string();
    QxColladaWriteOptions options;
    std::size_t bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(colladaWriteDocument(document, path, options));
        bytes = std::filesystem::file_size(path);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_ColladaExportMesh(benchmark::State& state) {
    const ColladaBenchGrid grid = colladaBenchGrid(static_cast<int>(state.range(0)));
    const std::unique_ptr<CMy3DViewDoc> document = colladaBenchMeshDocument(grid);
    colladaBenchExport(state, *document);
}
BENCHMARK(BM_ColladaExportMesh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColladaExportRig(benchmark::State& state) {
    const std::unique_ptr<CMy3DViewDoc> document = colladaBenchRigDocument();
    colladaBenchExport(state, *document);
}
BENCHMARK(BM_ColladaExportRig)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_ASSIMP
// The grid as assimp's scene: one mesh of per-corner vertices with normals and
// one UV channel, one material.
std::unique_ptr<aiScene> colladaBenchAssimpScene(const ColladaBenchGrid& grid) {
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("root");
    scene->mRootNode->mNumMeshes = 1;
    scene->mRootNode->mMeshes = new unsigned[1]{0};
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
    auto* mesh = new aiMesh();
    mesh->mMaterialIndex = 0;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    const auto faces = static_cast<unsigned>(grid.c0.size());
    mesh->mNumVertices = 3 * faces;
    mesh->mVertices = new aiVector3D[3 * faces];
    mesh->mNormals = new aiVector3D[3 * faces];
    mesh->mTextureCoords[0] = new aiVector3D[3 * faces];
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
            const unsigned v = 3 * f + k;
            mesh->mVertices[v] = aiVector3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
            mesh->mNormals[v] = aiVector3D(0, 0, 1);
            mesh->mTextureCoords[0][v] =
                aiVector3D(static_cast<float>(p.x / grid.side), static_cast<float>(p.y / grid.side), 0);
            face.mIndices[k] = v;
        }
    }
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh*[1]{mesh};
    return scene;
}

void BM_ColladaExportMeshAssimp(benchmark::State& state) {
    const ColladaBenchGrid grid = colladaBenchGrid(static_cast<int>(state.range(0)));
    const std::unique_ptr<aiScene> scene = colladaBenchAssimpScene(grid);
    const std::string path = (colladaBenchFolder() / "assimp.dae").string();
    Assimp::Exporter exporter;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (exporter.Export(scene.get(), "collada", path) != aiReturn_SUCCESS) {
            state.SkipWithError(exporter.GetErrorString());
            break;
        }
        bytes = std::filesystem::file_size(path);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ColladaExportMeshAssimp)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
