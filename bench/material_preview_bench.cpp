// The material preview at the material editor's size (58 x 58) and a large
// one (256 x 256): a plain material drawn on the calling thread, and one with
// a BRDF effect (a Lambert light of the bench's own), whose column jobs run
// on one thread per processor (the argument). No peer: no other program
// draws this picture.

#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxMaterialPreview.h"
#include "render/primitives/QxPluginCalls.h"

#include "bench_busy_cores.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

namespace {

// Diffuse times the cosine of every light, plus the ambient light.
void lambertBrdf(QxBrdfRecord* r) {
    for (int i = 0; i < r->lightCount; ++i) {
        const double* v = r->lightVectors + 3 * i;
        const double cosine =
            r->shadingNormal[0] * v[0] + r->shadingNormal[1] * v[1] + r->shadingNormal[2] * v[2];
        if (cosine > 0.0) {
            for (int k = 0; k < 3; ++k) {
                r->result[k] += static_cast<float>(r->diffuse[k] * r->lightColors[3 * i + k] *
                                                   cosine);
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        r->result[k] += r->ambient[k] * r->ambientLight[k];
    }
}

QxMaterial benchMaterial(bool brdf) {
    QxMaterial material;
    material.setDiffuse(0x0030A0E0u);
    material.setAmbient(0x00203040u);
    material.setSpecular(0x00FFFFFFu);
    material.setShininess(20.0f);
    material.setReflection(0.3);
    material.setOpacity(0.7f);
    material.setRefraction(1.3);
    if (brdf) {
        auto binding = std::make_unique<QxFunctionalMaterial>();
        binding->brdf = toPluginEntryPoint(&lambertBrdf);
        material.addEffect(std::move(binding));
    }
    return material;
}

void BM_PlainPreview(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    QxMaterial material = benchMaterial(false);
    QxImageBuffer image(side, side);
    for (auto _ : state) {
        renderMaterialPreview(material, image);
        benchmark::DoNotOptimize(image.pixels());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_PlainPreview)->Arg(58)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_BrdfPreview(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int processors = static_cast<int>(state.range(1));
    QxMaterial material = benchMaterial(true);
    QxImageBuffer image(side, side);
    for (auto _ : state) {
        renderMaterialPreview(material, image, processors);
        benchmark::DoNotOptimize(image.pixels());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

void brdfArguments(benchmark::internal::Benchmark* b) {
    const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (const int side : {58, 256}) {
        b->Args({side, 1});
        if (all > 1) {
            b->Args({side, all});
        }
    }
}
BENCHMARK(BM_BrdfPreview)->Apply(brdfArguments)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
