// Painting a 1024 x 1024 texture pixel by pixel through km_texture_setPixel:
// every call takes the drawing lock for itself; with the extension's own
// bracket (km_viewManager_lockDrawing around the loop) the inner locks only
// count, as the editing views' engines do.

#include "api/QxApiContext.h"
#include "api/public/km_api.h"
#include "bench_view_manager.h"
#include "document/CMy3DViewDoc.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

// Four views whose engines hold a frame mutex: the outermost lock takes it,
// inner ones only count.
class TexturePixelsViews : public BenchViewManager {
public:
    using BenchViewManager::BenchViewManager;
    void lockDrawing() override {
        for (Engine& engine : engines)
            if (engine.depth++ == 0)
                engine.frame.lock();
    }
    void unlockDrawing() override {
        for (Engine& engine : engines)
            if (engine.depth > 0 && --engine.depth == 0)
                engine.frame.unlock();
    }

private:
    struct Engine {
        std::mutex frame;
        int depth = 0;
    };
    std::array<Engine, 4> engines;
};

struct TexturePixelsModel {
    TexturePixelsModel()
        : document((std::filesystem::temp_directory_path() / "km-bench-texture").string()),
          views(&document), context(document, &views, nullptr) {
        texture = km_model_makeTexture();
        std::vector<std::uint8_t> black(std::size_t{side} * side * 3, 0);
        km_texture_setBitmap(texture, side, side, black.data());
        km_model_addTexture(texture);
    }
    ~TexturePixelsModel() { km_object_decrementRefCount(texture); }
    void paint(std::uint8_t shade) {
        for (std::uint32_t y = 0; y < side; ++y)
            for (std::uint32_t x = 0; x < side; ++x)
                benchmark::DoNotOptimize(km_texture_setPixel(texture, x, y, shade, 0, 0));
    }

    static constexpr std::uint32_t side = 1024;
    CMy3DViewDoc document;
    TexturePixelsViews views;
    QxApiContext context;
    km_handle texture = nullptr;
};

void BM_TextureSetPixelEachCallLocks(benchmark::State& state) {
    TexturePixelsModel model;
    std::uint8_t shade = 0;
    for (auto _ : state)
        model.paint(++shade);
    state.SetItemsProcessed(state.iterations() * TexturePixelsModel::side * TexturePixelsModel::side);
}
BENCHMARK(BM_TextureSetPixelEachCallLocks)->Unit(benchmark::kMillisecond);

void BM_TextureSetPixelInsideTheExtensionsBracket(benchmark::State& state) {
    TexturePixelsModel model;
    std::uint8_t shade = 0;
    for (auto _ : state) {
        km_viewManager_lockDrawing();
        model.paint(++shade);
        km_viewManager_unlockDrawing();
    }
    state.SetItemsProcessed(state.iterations() * TexturePixelsModel::side * TexturePixelsModel::side);
}
BENCHMARK(BM_TextureSetPixelInsideTheExtensionsBracket)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
