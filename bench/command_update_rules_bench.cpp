// Every update rule of the running program's command registry, once, over a
// document of 100,000 figures: what opening a menu or refreshing the tool
// bars costs. The rules read the counters of the last recount, so a pass
// must not grow with the figure count; the second benchmark names the
// slowest rule. Run under xvfb-run with the xcb platform: the editing views
// need OpenGL, and without it the program's start-up refusal would wait for
// its OK forever, so the benchmark probes first and reports the error.
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxOpenGLProbe.h"
#include "bench/bench_qt_main.h"
#include "bench/bench_temp_folder.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/Qx3DSegment.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int ruleBenchFigureCount = 100'000;

// The program started as a user starts it, with a document of points and
// segments, every tenth selected, counted once.
struct RuleBenchProgram {
    RuleBenchProgram() {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            ::setenv(variable, (folder.path + "/" + variable).c_str(), 1);
        if (!isOpenGLSuitable(app.openGLProbe()))
            return;
        started = app.InitInstance({});
        if (!started)
            return;
        CMy3DViewDoc& doc = *app.document;
        Qx3DViewManager& manager = *app.viewManager;
        manager.lockDrawing();
        for (int i = 0; i < ruleBenchFigureCount; ++i) {
            const double x = i % 317;
            const double y = i / 317;
            QxModelFigure* figure =
                i % 2 == 0 ? static_cast<QxModelFigure*>(new QxPointFigure(Qx3DPoint(x, y, 0)))
                           : static_cast<QxModelFigure*>(new QxLineSegmentFigure(
                                 Qx3DSegment(Qx3DPoint(x, y, 0), Qx3DPoint(x + 0.5, y, 0))));
            figure->select(i % 10 == 0);
            doc.addFigure(figure);
        }
        doc.updateFigureStatistics();
        manager.unlockDrawing();
    }
    ~RuleBenchProgram() {
        if (started)
            app.ExitInstance();
    }
    RuleBenchProgram(const RuleBenchProgram&) = delete;
    RuleBenchProgram& operator=(const RuleBenchProgram&) = delete;

    // HOME and the XDG folders of the run, removed afterwards.
    BenchScratchFolder folder{temporaryDirectory() + "/km-rules-XXXXXX"};
    CMy3DViewApp app;
    bool started = false;
};

constexpr const char* kRuleBenchNotStarted =
    "the program did not start: no suitable OpenGL (run under xvfb-run with QT_QPA_PLATFORM=xcb)";

std::unique_ptr<RuleBenchProgram> sharedProgram;

RuleBenchProgram& program() {
    if (!sharedProgram)
        sharedProgram = std::make_unique<RuleBenchProgram>();
    return *sharedProgram;
}

void BM_EveryUpdateRuleOnce(benchmark::State& state) {
    RuleBenchProgram& p = program();
    if (!p.started) {
        state.SkipWithError(kRuleBenchNotStarted);
        return;
    }
    const std::vector<QxCommand>& commands = p.app.mainFrame->commands().all();
    int rules = 0;
    for (auto _ : state) {
        rules = 0;
        for (const QxCommand& command : commands) {
            if (!command.update)
                continue;
            const QxCommandState result = command.update();
            benchmark::DoNotOptimize(result);
            ++rules;
        }
    }
    state.counters["rules"] = rules;
    state.counters["figures"] = ruleBenchFigureCount;
}
BENCHMARK(BM_EveryUpdateRuleOnce)->Unit(benchmark::kMicrosecond);

// The slowest rule of one pass, by id, with its time.
void BM_SlowestUpdateRule(benchmark::State& state) {
    RuleBenchProgram& p = program();
    if (!p.started) {
        state.SkipWithError(kRuleBenchNotStarted);
        return;
    }
    const std::vector<QxCommand>& commands = p.app.mainFrame->commands().all();
    int slowestId = 0;
    double slowestSeconds = 0.0;
    for (auto _ : state) {
        for (const QxCommand& command : commands) {
            if (!command.update)
                continue;
            const auto start = std::chrono::steady_clock::now();
            const QxCommandState result = command.update();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            benchmark::DoNotOptimize(result);
            if (took.count() > slowestSeconds) {
                slowestSeconds = took.count();
                slowestId = command.id;
            }
        }
    }
    state.counters["slowestId"] = slowestId;
    state.counters["slowestMicroseconds"] = slowestSeconds * 1e6;
}
BENCHMARK(BM_SlowestUpdateRule)->Iterations(20)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    return runQtBenchmarks<QApplication>(argc, argv, [] { sharedProgram.reset(); });
}
