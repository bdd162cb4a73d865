// Stretches per second of the vapor's march (100 units at steps 0.5 and
// 0.05, view and shadow rays, on 1 and all threads) and calls per second of
// the angulet's cross-material blend, the services linked from this program.

#include "FuncMaterials/angulet/core/QxAnguletParams.h"
#include "FuncMaterials/angulet/core/QxAnguletShading.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/nebulo/core/QxVaporMarch.h"
#include "FuncMaterials/nebulo/core/QxVaporParams.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <array>
#include <cmath>

namespace {

// The function-local static makes the lambda run once per process: when several benchmark threads
// arrive together, one links and the others wait until it is done. dlopen with a null name returns
// a handle to the running program itself, so no plugin file has to be found on disk.
void benchVaporLink() {
    static const bool linked = [] {
        linkMaterialServices(dlopen(nullptr, RTLD_NOW));
        return true;
    }();
    (void)linked;
}

// A 57-byte block casting shadows, the step from the benchmark's argument
// (in thousandths).
std::array<std::uint8_t, vapor::vaporBlockSize> benchVaporBlock(std::int64_t stepThousandths) {
    vapor::QxVaporParams p;
    p.stepLength = static_cast<float>(stepThousandths) / 1000.0f;
    p.castsShadow = 1;
    p.layers = 3;
    std::array<std::uint8_t, vapor::vaporBlockSize> bytes{};
    // The writer gets only a pointer, no length, so the array must be at least as long as what
    // writeVaporParams emits.
    QxBlockWriter out(bytes.data());
    vapor::writeVaporParams(p, out);
    return bytes;
}

void BM_VaporViewStretch(benchmark::State& state) {
    benchVaporLink();
    const auto block = benchVaporBlock(state.range(0));
    for (auto _ : state) {
        // A fresh zeroed record each time keeps one call's results out of the next and leaves the
        // fields not set below at zero.
        QxVolumeEffectRecord r{};
        r.head.block = block.data();
        r.head.size = vapor::vaporBlockSize;
        r.startPoint[1] = 0.3;
        // From (0, 0.3, 0) to (100, 0.3, 0): a length of 200 steps at argument 500 and 2000 at
        // argument 50. The direction below is this segment's unit vector, so change them together.
        r.endPoint[0] = 100.0;
        r.endPoint[1] = 0.3;
        r.rayDirection[0] = 1.0;
        r.geometricNormal[0] = 1.0;
        r.sameObject = 1;
        vapor::vaporVolumeEffect(r);
        benchmark::DoNotOptimize(r.transparency[0]);
    }
    // One item is a whole stretch, not a step, so rates for different step lengths cover different
    // amounts of marching.
    state.SetItemsProcessed(state.iterations());
}

void BM_VaporShadowStretch(benchmark::State& state) {
    benchVaporLink();
    const auto block = benchVaporBlock(state.range(0));
    for (auto _ : state) {
        QxVolumeShadowRecord r{};
        r.head.block = block.data();
        r.head.size = vapor::vaporBlockSize;
        r.endPoint[0] = 100.0;
        r.rayDirection[0] = 1.0;
        vapor::vaporVolumeShadow(r);
        benchmark::DoNotOptimize(r.transmission[0]);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AnguletCross(benchmark::State& state) {
    angulet::QxAnguletParams p;
    p.colorOn = true;
    p.reflectanceOn = true;
    p.changeType = static_cast<std::uint8_t>(state.range(0));
    std::array<std::uint8_t, angulet::anguletBlockSize> block{};
    QxBlockWriter out(block.data());
    angulet::writeAnguletParams(p, out);
    double a = 0.0;
    for (auto _ : state) {
        QxCrossMaterialRecord r{};
        r.head.block = block.data();
        r.head.size = angulet::anguletBlockSize;
        // A unit vector turning in the xz plane; its dot product with the normal (0, 0, 1) is
        // -sin(a), from grazing at a = 0 to head-on near iteration 1571. The sine and cosine are
        // part of the measured time.
        r.rayDirection[0] = std::cos(a);
        r.rayDirection[2] = -std::sin(a);
        r.shadingNormal[2] = 1.0;
        r.opacity = 1.0;
        angulet::anguletCrossMaterial(r);
        benchmark::DoNotOptimize(r.opacity);
        a += 0.001;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Argument: the step length in thousandths.
BENCHMARK(BM_VaporViewStretch)->Arg(500)->Arg(50)->Threads(1)->ThreadPerCpu();
BENCHMARK(BM_VaporShadowStretch)->Arg(500)->Arg(50)->Threads(1)->ThreadPerCpu();
// Argument: 0 linear, 1 exponential change.
BENCHMARK(BM_AnguletCross)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
