// The extension interface's handles: making and releasing one (the registry's
// token slot and the deletion watch's mark), fetching every figure of a large
// model, and clearing a large model while many handles watch its figures
// (the cost the deletion watch adds to every figure's destructor).

#include "api/QxApiContext.h"
#include "api/public/km_api.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

struct ExtensionBenchModel {
    explicit ExtensionBenchModel(std::size_t figures)
        : document((std::filesystem::temp_directory_path() / "km-bench-extension").string()),
          context(document, nullptr, nullptr) {
        fill(figures);
    }
    void fill(std::size_t figures) {
        // Appends straight to the document's list instead of calling addFigure. Figures already
        // there stay, so a repeated fill without a clear would add up.
        std::vector<QxModelFigure*>& list = document.getFigureList();
        list.reserve(list.size() + figures);
        for (std::size_t i = 0; i < figures; ++i)
            list.push_back(new QxPointFigure(Qx3DPoint(static_cast<double>(i), 0, 0)));
    }
    // Declared before the context, which is built on it; the context is therefore also destroyed
    // first. The km_ calls below take neither as an argument, so they need a live model around
    // them.
    CMy3DViewDoc document;
    QxApiContext context;
};

void BM_ExtensionHandleMakeRelease(benchmark::State& state) {
    ExtensionBenchModel model(1);
    for (auto _ : state) {
        km_handle figure = km_model_getFigure(0);
        benchmark::DoNotOptimize(figure);
        // Each handle is given back before the next is made, so the loop measures one make and
        // release, not a growing number of live handles.
        km_object_decrementRefCount(figure);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExtensionHandleMakeRelease);

void BM_ExtensionGetEveryFigure(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    ExtensionBenchModel model(count);
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < count; ++i) {
            km_handle figure = km_model_getFigure(i);
            // Goes through the handle to its figure, so the time holds one lookup per figure
            // besides the making and releasing.
            benchmark::DoNotOptimize(km_figure_getType(figure));
            km_object_decrementRefCount(figure);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ExtensionGetEveryFigure)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ExtensionClearWithLiveHandles(benchmark::State& state) {
    const auto figures = static_cast<std::size_t>(state.range(0));
    const auto handles = static_cast<std::uint32_t>(state.range(1));
    ExtensionBenchModel model(0);
    for (auto _ : state) {
        state.PauseTiming();
        model.fill(figures);
        std::vector<km_handle> live;
        live.reserve(handles);
        // Watches the first figures of the list, so handles must not exceed figures: here 100,000
        // of the 1,000,000.
        for (std::uint32_t i = 0; i < handles; ++i)
            live.push_back(km_model_getFigure(i));
        state.ResumeTiming();
        // The only timed step. The handles are still held while the figures are destroyed, and are
        // released afterwards off the clock; releasing them earlier would leave no watches to
        // measure.
        model.document.clearDocument();
        state.PauseTiming();
        for (km_handle handle : live)
            km_object_decrementRefCount(handle);
        model.document.resetMaterials();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(figures));
}
// The second run holds no handles and is the baseline; the difference between the two is the cost
// of 100,000 watched figures.
BENCHMARK(BM_ExtensionClearWithLiveHandles)
    ->Args({1000000, 100000})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
