// The view manager on a scene of 100,000 polylines of 10 segments (1,000,000
// parts): the draw-list rebuild in both drawing modes, the time the drawing
// lock takes to stop a drawing thread in the middle of a frame, the cost of a
// nested lock, and select-all with 100 undo/redo cycles. Then a mesh of about
// 1,000,000 triangles shown with 0, 1 and 4 mini camera windows beside the
// four editing views: the drawing lock's latency and the time a full redraw
// of every view takes. Run under xvfb-run.
#include "bench/bench_grid_mesh.h"
#include "bench/bench_qt_main.h"
#include "bench/bench_temp_folder.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxTemporaryFiles.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxGLViewEngine.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int figureCount = 100'000;
constexpr int segmentsPerFigure = 10;

// A document of `figureCount` polylines shown through a real view manager
// with its four editing views. Built once and shared: the build takes far
// longer than any single measurement.
struct Scene {
    Scene() : document(folder.path + "/autosave"), manager(&document) {
        document.getFigureList().reserve(figureCount);
        std::vector<Qx3DPoint> points(segmentsPerFigure + 1);
        for (int f = 0; f < figureCount; ++f) {
            const double y = f % 316;
            const double z = f / 316;
            for (int i = 0; i <= segmentsPerFigure; ++i) {
                points[static_cast<std::size_t>(i)] = Qx3DPoint(0.1 * i, y, z);
            }
            QxPointListShape list;
            list.setPoints(points);
            document.getFigureList().push_back(new QxPolylineFigure(list, nullptr));
        }
        manager.resize(800, 600);
        manager.show();
        manager.createViews();
        settle();
    }
    ~Scene() {
        manager.waitForDrawingThreads();
        settle();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    bool hasThreadedEngine() const {
        for (const auto& view : manager.views()) {
            if (view != nullptr && view->engine != nullptr && view->engine->hasContext()) {
                return true;
            }
        }
        return false;
    }

    // A private autosave folder, removed with the scene.
    BenchScratchFolder folder{temporaryDirectory() + "/km-bench-XXXXXX"};
    CMy3DViewDoc document;
    Qx3DViewManager manager;
};

std::unique_ptr<Scene> sharedScene;

Scene& scene() {
    if (!sharedScene) {
        sharedScene = std::make_unique<Scene>();
    }
    return *sharedScene;
}

// Arg 1: everything at once; 0: progressive drawing (shuffled part order).
void BM_RebuildDrawLists(benchmark::State& state) {
    Scene& s = scene();
    s.manager.setDrawAllAtOnce(state.range(0) != 0);
    for (auto _ : state) {
        s.manager.rebuildDrawLists();
    }
    s.manager.waitForDrawingThreads();
    s.manager.setDrawAllAtOnce(true);
    state.SetItemsProcessed(state.iterations() * figureCount * segmentsPerFigure);
}
BENCHMARK(BM_RebuildDrawLists)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("allAtOnce")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The views draw on their threads in steps of 10,000 parts; each iteration
// starts a frame and times lockDrawing() until it returns.
void BM_LockDuringThreadedFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.hasThreadedEngine()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    s.manager.setDrawAllAtOnce(false);
    s.manager.setDrawingNumberAtOnce(static_cast<int>(state.range(0)));
    s.manager.rebuildDrawLists();
    s.manager.redraw(false);
    long long restarted = 0;
    for (auto _ : state) {
        // Redraws the views whose last frame was abandoned by the previous
        // lock; a frame that finished in the meantime is started again.
        s.manager.redraw(true);
        bool drawing = false;
        for (const auto& view : s.manager.views()) {
            if (view->engine != nullptr && !view->engine->isIdle()) {
                drawing = true;
            }
        }
        if (!drawing) {
            ++restarted;
            s.manager.redraw(false);
        }
        const auto start = std::chrono::steady_clock::now();
        s.manager.lockDrawing();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        s.manager.unlockDrawing();
        QApplication::processEvents();
    }
    s.manager.waitForDrawingThreads();
    s.manager.setDrawAllAtOnce(true);
    // Share of frames that had to be started afresh rather than resumed.
    state.counters["restarted"] =
        benchmark::Counter(static_cast<double>(restarted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LockDuringThreadedFrame)
    ->Arg(10000)
    ->ArgName("drawingNumberAtOnce")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A lock/unlock pair while the lock is already held: only the counts move.
void BM_NestedLockPair(benchmark::State& state) {
    Scene& s = scene();
    s.manager.lockDrawing();
    for (auto _ : state) {
        s.manager.lockDrawing();
        s.manager.unlockDrawing();
    }
    s.manager.unlockDrawing();
    s.manager.waitForDrawingThreads();
}
BENCHMARK(BM_NestedLockPair)->Unit(benchmark::kNanosecond);

// Select-all recorded over every figure, then 100 undo/redo cycles.
void BM_SelectAllUndoRedo(benchmark::State& state) {
    Scene& s = scene();
    const int cycles = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QxSelectionUndoRecord record(&s.document);
        if (!record.setAll(true)) {
            state.SkipWithError("select-all recorded nothing");
            break;
        }
        for (int i = 0; i < cycles; ++i) {
            record.undo();
            record.redo();
        }
        // Back to nothing selected for the next iteration.
        state.PauseTiming();
        record.undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * figureCount);
}
BENCHMARK(BM_SelectAllUndoRedo)->Arg(100)->ArgName("cycles")->Unit(benchmark::kMillisecond);

// ---- Camera windows over a large mesh ----

// A wavy grid of 2 x 707^2 = 999,698 triangles.
QxTriangleMeshShape* makeMeshGrid() {
    constexpr int n = 708;
    return benchGrid(n, [](int i, int j) {
               const double x = 20.0 * i / (n - 1) - 10.0;
               const double y = 20.0 * j / (n - 1) - 10.0;
               return Qx3DPoint(x, y, 0.5 * std::sin(0.8 * x) * std::cos(0.8 * y));
           })
        .makeShape();
}

// One triangle-mesh figure in a view manager with its four editing views;
// camera windows are added on floating panes as the benchmarks ask for them
// and hidden (their panes with them) when fewer are asked for.
struct MeshScene {
    MeshScene() : document(folder.path + "/autosave"), manager(&document) {
        auto* figure = new QxTriangleMeshFigure();
        figure->setMaterial(document.getMaterialList().front());
        figure->setShape(makeMeshGrid());
        document.getFigureList().push_back(figure);
        manager.resize(800, 600);
        manager.show();
        manager.createViews();
        Scene::settle();
    }
    ~MeshScene() {
        manager.waitForDrawingThreads();
        Scene::settle();
        // The windows end with their panes, which take them off the list.
        for (QWidget* pane : panes)
            delete pane;
        Scene::settle();
    }
    MeshScene(const MeshScene&) = delete;
    MeshScene& operator=(const MeshScene&) = delete;

    // Exactly `count` visible camera windows.
    void showCameraWindows(int count) {
        manager.waitForDrawingThreads();
        while (static_cast<int>(panes.size()) < count) {
            auto* pane = new QWidget;
            pane->setProperty(cameraPaneIdProperty,
                              cameraPaneIdBase + static_cast<int>(panes.size()) + 1);
            auto* layout = new QVBoxLayout(pane);
            QxCameraFrame* window = manager.makeCameraWindow(pane);
            layout->addWidget(window);
            pane->resize(200, 170);
            panes.push_back(pane);
        }
        for (int i = 0; i < static_cast<int>(panes.size()); ++i)
            panes[static_cast<std::size_t>(i)]->setVisible(i < count);
        Scene::settle();
        manager.rebuildDrawLists();
        manager.redraw(false);
        manager.waitForDrawingIdle();
        Scene::settle();
    }

    int readyCameraEngines() const {
        int count = 0;
        for (QxCameraFrameView* view : manager.cameraViews(true))
            count += view->engine().hasContext() ? 1 : 0;
        return count;
    }

    // A private autosave folder, removed with the scene.
    BenchScratchFolder folder{temporaryDirectory() + "/km-bench-XXXXXX"};
    CMy3DViewDoc document;
    Qx3DViewManager manager;
    std::vector<QWidget*> panes;
};

std::unique_ptr<MeshScene> sharedMeshScene;

MeshScene& meshScene() {
    if (!sharedMeshScene) {
        // One scene's drawing threads at a time.
        sharedScene.reset();
        sharedMeshScene = std::make_unique<MeshScene>();
    }
    return *sharedMeshScene;
}

// Shows range(0) camera windows; false (the run marked) when an engine
// lacks its context.
bool prepareCameraWindows(benchmark::State& state, MeshScene& s) {
    const int count = static_cast<int>(state.range(0));
    s.showCameraWindows(count);
    if (s.readyCameraEngines() != count) {
        state.SkipWithError("a camera window has no OpenGL context");
        return false;
    }
    state.counters["cameraWindows"] = count;
    return true;
}

// Progressive drawing in steps of 10,000 parts; each iteration starts a frame
// in every view and camera window and times lockDrawing() until it returns.
void BM_CameraWindowsLock(benchmark::State& state) {
    MeshScene& s = meshScene();
    if (!prepareCameraWindows(state, s))
        return;
    s.manager.setDrawAllAtOnce(false);
    s.manager.setDrawingNumberAtOnce(10000);
    s.manager.rebuildDrawLists();
    for (auto _ : state) {
        s.manager.redraw(false);
        const auto start = std::chrono::steady_clock::now();
        s.manager.lockDrawing();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        s.manager.unlockDrawing();
        QApplication::processEvents();
    }
    s.manager.waitForDrawingThreads();
    s.manager.setDrawAllAtOnce(true);
    s.manager.rebuildDrawLists();
}
BENCHMARK(BM_CameraWindowsLock)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("cameraWindows")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A redraw of every view and camera window until the last frame is done.
void BM_CameraWindowsRedraw(benchmark::State& state) {
    MeshScene& s = meshScene();
    if (!prepareCameraWindows(state, s))
        return;
    for (auto _ : state) {
        s.manager.redraw(false);
        s.manager.waitForDrawingIdle();
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CameraWindowsRedraw)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("cameraWindows")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    return runQtBenchmarks<QApplication>(argc, argv, [] {
        sharedScene.reset();
        sharedMeshScene.reset();
    });
}
