// Calls per second of one per-sample entry (kfm_getCrossMaterial) of a
// loaded plug-in file through the binding and the typed call helper, on one
// thread and on every processor (each thread with its own record). No peer.

#include "bench/bench_busy_cores.h"
#include "bench/bench_thread_count.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "materials/plugins/QxPluginLoader.h"
#include "render/primitives/QxPluginCalls.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// The bench plug-in, loaded and bound once.
const QxFunctionalMaterial& benchBinding() {
    static const QxFunctionalMaterial binding = [] {
        QxFunctionalMaterial bound;
        loadFunctionalMaterialPlugin(KM_BENCH_PLUGIN);
        QxFunctionalMaterial::bindById(u"km.test", bound);
        const std::uint8_t block[16] = {};
        bound.setParameterBlock(block, 16);
        return bound;
    }();
    return binding;
}

void BM_PluginCrossMaterialCall(benchmark::State& state) {
    const QxFunctionalMaterial& binding = benchBinding();
    if (binding.getCrossMaterial == nullptr) {
        state.SkipWithError("the bench plug-in did not load");
        return;
    }
    const ThreadCount threads(static_cast<int>(state.range(0)));
    // Large enough that starting the parallel region is a small share of a
    // round even when the machine is busy (with 4096 calls a round, all
    // threads measured little more than waking them up).
    constexpr int callsPerRound = 1 << 22;
    for (auto _ : state) {
        QxParallelFor::shares(teamPieces(), callsPerRound, [&](int, int first, int last) {
            QxCrossMaterialRecord record;
            std::memset(static_cast<void*>(&record), 0, sizeof record);
            for (int i = first; i < last; ++i) {
                callCrossMaterial(binding, record);
            }
            benchmark::DoNotOptimize(record.opacity);
        });
    }
    state.SetItemsProcessed(state.iterations() * callsPerRound);
}
BENCHMARK(BM_PluginCrossMaterialCall)->ArgsProduct({threadCounts()})->UseRealTime();

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
