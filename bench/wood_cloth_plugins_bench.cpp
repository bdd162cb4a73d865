// Calls per second of the wood's kfm_getCrossMaterial with normal relief and
// turbulence (four ring evaluations, eight noise lookups), of the cloth's
// kfm_brdf with 1, 4 and 16 lights, and the build of the cloth's table.

#include "FuncMaterials/cloth/core/QxClothBlock.h"
#include "FuncMaterials/cloth/core/QxClothBrdf.h"
#include "FuncMaterials/cloth/core/QxClothSheenTable.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/wood/core/QxWoodBlock.h"
#include "FuncMaterials/wood/core/QxWoodShading.h"
#include "materials/plugins/services/QxHostServices.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A constant spot size, whatever the arguments, so the benchmark needs no camera or view.
float woodClothBenchSpot(const float*, const float*) {
    return 0.002f;
}

// Fills the two entries in the table that pluginServices() returns by reference. It has to run
// before the wood is shaded, and repeating it for each row merely stores the same pointers again.
void woodClothBenchServices() {
    QxPluginServiceTable& t = pluginServices();
    t.signedNoise = kfm_signedNoise;
    t.spotSize = woodClothBenchSpot;
}

void BM_WoodCrossMaterialWithRelief(benchmark::State& state) {
    woodClothBenchServices();
    wood::QxWoodParams params;
    params.reliefOn = 1;
    params.turbulence = 0.2f;
    // The benchmark argument selects the profile, giving one row each for 0, 1 and 2.
    params.profile = static_cast<std::uint32_t>(state.range(0));
    std::array<std::uint8_t, wood::woodBlockSize> block{};
    QxBlockWriter writer(block.data());
    wood::writeWoodBlock(params, writer);
    QxCrossMaterialRecord record{};
    // The record holds only a pointer to the block, so the array must outlive every shading call.
    record.head.block = block.data();
    record.head.size = wood::woodBlockSize;
    for (int i = 0; i < 3; ++i) {
        record.head.boxMin[i] = -1.0;
        record.head.boxMax[i] = 1.0;
    }
    std::int64_t calls = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i) {
            // The 1024 points form a 32 x 32 grid in the plane z = 0.1, with x from -0.5 to 0.461
            // and y from -0.5 to 0.399, inside the box set above. For example, i = 33 gives
            // (-0.469, -0.471).
            record.hitPoint[0] = (i % 32) * 0.031 - 0.5;
            record.hitPoint[1] = (i / 32) * 0.029 - 0.5;
            record.hitPoint[2] = 0.1;
            // Normal and colour are set again before each call because the shading works on the
            // record in place; otherwise a call could start from the previous point's result.
            record.shadingNormal[0] = 0.0;
            record.shadingNormal[1] = 0.0;
            record.shadingNormal[2] = 1.0;
            record.diffuse[0] = record.diffuse[1] = record.diffuse[2] = 0.8f;
            wood::shadeWoodCrossMaterial(record);
            benchmark::DoNotOptimize(record.diffuse[0]);
        }
        calls += 1024;
    }
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_WoodCrossMaterialWithRelief)->Arg(0)->Arg(1)->Arg(2);

void BM_ClothBrdf(benchmark::State& state) {
    const int lights = static_cast<int>(state.range(0));
    std::array<std::uint8_t, cloth::clothBlockSize> block{};
    QxBlockWriter writer(block.data());
    cloth::writeClothBlock(cloth::QxClothParams{}, writer);
    std::vector<double> vectors;
    std::vector<float> colors;
    std::vector<std::uint8_t> infinity(static_cast<std::size_t>(lights), 1);
    for (int i = 0; i < lights; ++i) {
        // The lights turn about the normal in steps of 0.4 radian and rise by 0.05 each, so all
        // stand on the normal's side of the surface. Light 0 is (1, 0, 0.3), and light 15 has
        // turned 6 radians, just short of a full circle.
        const double a = 0.4 * i;
        vectors.insert(vectors.end(), {std::cos(a), std::sin(a), 0.3 + 0.05 * i});
        colors.insert(colors.end(), {1.0f, 0.9f, 0.8f});
    }
    QxBrdfRecord record{};
    record.head.block = block.data();
    record.head.size = cloth::clothBlockSize;
    record.shadingNormal[2] = 1.0;
    // The ray (0, -0.6, -0.8) has unit length and runs against the normal +z.
    record.rayDirection[1] = -0.6;
    record.rayDirection[2] = -0.8;
    record.opacity = 1.0;
    record.lightCount = lights;
    // These pointers go into the vectors' storage, so they are taken after the last insert; a
    // later growth would leave them dangling.
    record.lightColors = colors.data();
    record.lightVectors = vectors.data();
    record.lightAtInfinity = infinity.data();
    for (int c = 0; c < 3; ++c) {
        record.ambient[c] = 0.2f;
        record.diffuse[c] = 0.6f;
        record.specular[c] = 0.9f;
    }
    for (auto _ : state) {
        record.result[0] = record.result[1] = record.result[2] = 0.0f;
        cloth::shadeClothBrdf(record);
        benchmark::DoNotOptimize(record.result[0]);
    }
    // One item is one call with all its lights, so the rates of the rows are per shaded point and
    // not per light.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClothBrdf)->Arg(1)->Arg(4)->Arg(16);

void BM_ClothTableBuild(benchmark::State& state) {
    for (auto _ : state) {
        const cloth::QxClothSheenTable table = cloth::QxClothSheenTable::compute();
        // Reading one entry gives the table a use, so that its construction cannot be dropped as
        // dead code.
        benchmark::DoNotOptimize(table.entry(20, 100));
    }
}
BENCHMARK(BM_ClothTableBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
