#pragma once
// The peer row of the import benchmarks: libassimp's importer reading one
// file per iteration (freeing its scene outside the timing), with the
// post-processing flags given.

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <benchmark/benchmark.h>

#include <string>

inline void timeAssimpImport(benchmark::State& state, const std::string& path,
                             unsigned flags = 0u) {
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, flags);
        if (scene == nullptr) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        benchmark::DoNotOptimize(scene->mNumMeshes);
        state.PauseTiming();
        importer.FreeScene();
        state.ResumeTiming();
    }
}
