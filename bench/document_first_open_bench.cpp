// Opening the mixed document of the loading benchmarks as a user waits for
// it: the read, the document taking the figures, the views' draw lists (the
// figures' drawers, with what the read left to the first draw made across
// the team first) and the first frame of an off-screen view engine of
// 1024 x 768 pixels (llvmpipe under xvfb-run). The first argument is the
// number of threads; with the second 0 the frame is left out (the processor
// work before it alone).
#include "document/CMy3DViewDoc.h"
#include "document/QxFirstDrawData.h"
#include "document/QxReadBatch.h"
#include "document/QxWqzFileIO.h"
#include "figures/core/QxDrawer.h"
#include "geometry/QxLargeBlockCache.h"
#include "view/QxGLViewEngine.h"

#include "bench_gl_context.h"
#include "bench_view_engine_frame.h"
#include "bench_mixed_document.h"
#include "bench_temp_folder.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int viewWidth = 1024;
constexpr int viewHeight = 768;

struct Scene {
    Scene() {
        folder = benchTempFolder("km-bench-first-open").string();
        path = folder + "/mixed.kme";
        makeMixedDocument(folder + "/autosave-writer")->writeWholeDocument(path);
        ok = engine.initialise(false);
        if (!ok)
            return;
        engine.resize(viewWidth, viewHeight);
        engine.setViewAngles(30.0, 20.0, 0.0);
        engine.setDefaultViewRange(false);
        engine.setViewRangeByBox(1000.0, 160.0, 20.0, -10.0, -10.0, -10.0);
    }

    // The draw lists of the document's visible figures, as the view manager
    // makes them, given to the engine.
    void takeDrawLists(CMy3DViewDoc& document) {
        std::vector<QxModelFigure*>& figures = document.getFigureList();
        std::vector<QxModelFigure*> shown;
        std::vector<int> indices;
        for (std::size_t i = 0; i < figures.size(); ++i)
            if (figures[i] != nullptr && figures[i]->isVisible()) {
                shown.push_back(figures[i]);
                indices.push_back(static_cast<int>(i));
            }
        makeFirstDrawData(shown);
        std::vector<QxDrawer*> drawers;
        std::vector<std::pair<std::int32_t, std::int32_t>> parts;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            QxDrawer* drawer = shown[k]->getDrawerForMode(indices[k], 1);
            if (drawer == nullptr)
                continue;
            const auto d = static_cast<std::int32_t>(drawers.size());
            drawers.push_back(drawer);
            for (int p = 0; p < drawer->getPartCount(); ++p)
                parts.emplace_back(d, p);
        }
        engine.addFigureDrawers(drawers);
        engine.setFigureParts(parts);
    }

    // A full frame on the drawing thread, waited for.
    bool frame() { return drawFrameAndWait(engine); }

    std::string folder;
    std::string path;
    QxGLViewEngine engine;
    bool ok = false;
};

Scene* scene = nullptr;

// Read, taken by a new document, drawn once.
void BM_FirstOpen(benchmark::State& state) {
    if (scene == nullptr || !scene->ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const ThreadCount threads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CMy3DViewDoc>(scene->folder + "/autosave-open");
        state.ResumeTiming();
        QxNativeReadBatch batch = prepareReadBatch(*document, true, false);
        QxWqzFileIO(true).read(scene->path, batch);
        applyReadBatch(*document, batch);
        scene->takeDrawLists(*document);
        if (state.range(1) != 0 && !scene->frame()) {
            state.SkipWithError("the frame did not end");
            return;
        }
        state.PauseTiming();
        scene->engine.clearFigureDrawers();
        document.reset();
        qx_large_blocks::releaseKept();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstOpen)
    ->ArgNames({"threads", "frame"})
    ->ArgsProduct({threadCounts(), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The same, once: run alone as the first row of a process, the open a user
// waits for after starting the program.
BENCHMARK(BM_FirstOpen)
    ->Name("BM_FirstOpenCold")
    ->ArgNames({"threads", "frame"})
    ->ArgsProduct({threadCounts(), {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithScene(argc, argv, scene);
}
