#pragma once
// assimp as the independent peer of the exchange tests: what it reads from
// a file we wrote, and files it writes for our readers.

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstddef>
#include <optional>
#include <string>

struct AssimpSceneCounts {
    std::size_t meshes = 0;
    std::size_t vertices = 0;
    std::size_t faces = 0;
    std::size_t materials = 0;
    std::string error; // assimp's message when the read failed
};

// What assimp reads from `path` (no post-processing unless asked); the
// counts add up over every mesh.
inline AssimpSceneCounts assimpReadCounts(const std::string& path, unsigned flags = 0) {
    Assimp::Importer importer;
    AssimpSceneCounts counts;
    const aiScene* scene = importer.ReadFile(path, flags);
    if (scene == nullptr) {
        counts.error = importer.GetErrorString();
        return counts;
    }
    counts.meshes = scene->mNumMeshes;
    counts.materials = scene->mNumMaterials;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        counts.vertices += scene->mMeshes[i]->mNumVertices;
        counts.faces += scene->mMeshes[i]->mNumFaces;
    }
    return counts;
}

// Reads `source` with assimp and writes it as `formatId` ("stl", "stlb",
// "3ds", "obj", …) to `target`; assimp's message on failure, empty on
// success.
inline std::string assimpConvert(const std::string& source, const std::string& formatId,
                                 const std::string& target, unsigned readFlags = 0) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(source, readFlags);
    if (scene == nullptr)
        return std::string("read: ") + importer.GetErrorString();
    Assimp::Exporter exporter;
    if (exporter.Export(scene, formatId, target) != aiReturn_SUCCESS)
        return std::string("export: ") + exporter.GetErrorString();
    return {};
}
