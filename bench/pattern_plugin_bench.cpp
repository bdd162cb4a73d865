// Calls per second of the checker's and lattice's cross-material shading,
// with and without turbulence, the services linked from this program.

#include "FuncMaterials/pattern/core/QxPatternShading.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/lattice/core/QxLatticePattern.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <array>

namespace {

// Only direction and turbulence vary between the benchmarks; the size is fixed and the other
// parameters keep their defaults.
std::array<std::uint8_t, pattern::patternBlockSize> benchPatternBlock(std::uint8_t direction,
                                                                      float turbulence) {
    pattern::PatternParams p;
    p.direction = direction;
    p.turbulence = turbulence;
    p.size = 0.3f;
    return pattern::patternBlockBytes(p);
}

template <void (*Shade)(QxCrossMaterialRecord&)>
void benchPatternCross(benchmark::State& state, std::uint8_t direction) {
    // Runs once per shading function, since each template instantiation has its own static. dlopen
    // with a null name returns a handle to the running program itself, so the services are looked
    // up there.
    static const bool linked = [] {
        linkMaterialServices(dlopen(nullptr, RTLD_NOW));
        return true;
    }();
    (void)linked;
    // The record stores only a pointer to these bytes, so the block has to live as long as the
    // loop.
    const auto block = benchPatternBlock(direction, state.range(0) != 0 ? 0.4f : 0.0f);
    QxCrossMaterialRecord record{};
    record.head.block = block.data();
    record.head.size = pattern::patternBlockSize;
    for (int i = 0; i < 3; ++i) {
        record.head.boxMin[i] = -1.0;
        record.head.boxMax[i] = 1.0;
    }
    double x = 0.0;
    for (auto _ : state) {
        // The point moves with each call, along a line where x + y stays 0.37. x wraps from above
        // 1 back to -1, which keeps y between -0.63 and 1.37.
        record.hitPoint[0] = x;
        record.hitPoint[1] = 0.37 - x;
        record.hitPoint[2] = 0.11;
        // Set again before each call, so that no call starts from the result of the one before.
        record.diffuse[0] = 0.5f;
        Shade(record);
        benchmark::DoNotOptimize(record.diffuse[0]);
        x += 0.0137;
        if (x > 1.0) {
            x = -1.0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CheckerCross(benchmark::State& state) {
    benchPatternCross<pattern::checkerCrossMaterial>(state, 3);
}
void BM_LatticeCross(benchmark::State& state) {
    benchPatternCross<lattice::latticeCrossMaterial>(state, 6);
}

} // namespace

// Argument: 0 without, 1 with turbulence.
BENCHMARK(BM_CheckerCross)->Arg(0)->Arg(1);
BENCHMARK(BM_LatticeCross)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
