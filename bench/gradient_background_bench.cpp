// kfb_getColor's work per ray: 2 and 16 colours, repeat off (the host's
// colour spline) and on (the plug-in's closed run), with turbulence, over a
// fan of ray directions. No peer: no Debian library shades this background.

#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/gradient/core/QxGradientParameters.h"
#include "FuncMaterials/gradient/core/QxGradientShading.h"
#include "materials/plugins/services/QxHostServices.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Times gradient::shadeGradientBackground one ray per iteration. BM_GradientColor first enters
// three functions, this constant among them, in the table that pluginServices() returns by
// reference, then packs header and colours into a block for the record. The ray directions are
// computed beforehand, so their sines and cosines stay out of the timing.
float gradientBenchSpotAngle() {
    return 0.002f;
}

void BM_GradientColor(benchmark::State& state) {
    QxPluginServiceTable& services = pluginServices();
    services.signedNoise = kfb_signedNoise;
    services.colorSpline = kfb_colorSpline;
    services.spotAngle = gradientBenchSpotAngle;
    const int count = static_cast<int>(state.range(0));
    gradient::QxGradientHeader header;
    header.repeat = state.range(1) != 0;
    header.startAngle = -30.0f;
    header.endAngle = 60.0f;
    header.mix = 0.8f;
    header.turbulence = 1.5f;
    std::vector<std::uint32_t> colours;
    for (int k = 0; k < count; ++k) {
        // Gives distinct colours from black upwards: k = 1 is 0x0F1F2F and k = 15 is 0xE2D3C1,
        // still within 24 bits.
        colours.push_back(static_cast<std::uint32_t>(k * 0x0F1F2F) & 0x00FFFFFFu);
    }
    const std::vector<std::uint8_t> block = gradient::writeGradientBlock(header, colours);
    QxBackgroundRecord record{};
    // The record only points into the block, which must therefore outlive the loop.
    record.block = block.data();
    record.size = static_cast<std::uint32_t>(block.size());
    constexpr int fan = 1024;
    std::vector<double> directions(3 * fan);
    for (int i = 0; i < fan; ++i) {
        // Runs from -1.5 to just under 1.5, short of the poles at about 1.571; i = 512 gives 0.
        // The directions have unit length.
        const double elevation = -1.5 + 3.0 * i / fan;
        const double azimuth = 0.37 * i;
        directions[3 * i] = std::cos(elevation) * std::cos(azimuth);
        directions[3 * i + 1] = std::cos(elevation) * std::sin(azimuth);
        directions[3 * i + 2] = std::sin(elevation);
    }
    int i = 0;
    for (auto _ : state) {
        record.rayDirection[0] = directions[3 * i];
        record.rayDirection[1] = directions[3 * i + 1];
        record.rayDirection[2] = directions[3 * i + 2];
        // The colour is reset because the shading works on the record; each ray thus starts from
        // the same grey and not from the last result.
        record.color[0] = record.color[1] = record.color[2] = 0.5f;
        gradient::shadeGradientBackground(record);
        benchmark::DoNotOptimize(record.color[0]);
        i = (i + 1) % fan;
    }
    state.SetItemsProcessed(state.iterations());
}
// Arguments: colour count, repeat.
BENCHMARK(BM_GradientColor)->ArgsProduct({{2, 16}, {0, 1}});

} // namespace

BENCHMARK_MAIN();
