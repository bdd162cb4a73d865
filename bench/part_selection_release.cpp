// One release of the part selection on a 10^6-triangle mesh and on a
// subdivision surface whose control mesh has 10^5 faces, shown through a
// real view manager: the pick drawers of every part built and installed,
// the selection pass of a click and of a rectangle over them, the filter
// (front only), and the drawers removed. Each phase is also measured
// alone. Run under xvfb-run.

#include "bench/bench_qt_main.h"
#include "bench/bench_temp_folder.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"
#include "view/QxPartSelectionGesture.h"
#include "view/QxViewManagerSelectionServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A grid of side x side quads in the plane z = 0 over [-1, 1]^2.
void gridData(int side, std::vector<Qx3DPoint>& points,
              std::vector<std::vector<std::int32_t>>& quads) {
    // A side of n quads needs n + 1 points, and the point (x, y) has index y * row + x. With side
    // 2, row is 3, and the quad at (1, 1) gets the corners 4, 5, 8, 7, counter-clockwise seen from
    // +z.
    const int row = side + 1;
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            points.emplace_back(-1.0 + 2.0 * x / side, -1.0 + 2.0 * y / side, 0.0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int a = y * row + x;
            quads.push_back({a, a + 1, a + row + 1, a + row});
        }
}

// Each quad gives two triangles, so the side is the root of half the count, rounded up. For
// 1,000,000 this is 708, which makes 501,264 quads and 1,002,528 triangles, slightly more than
// asked for.
QxModelFigure* makeMesh(int triangles) {
    const int side = static_cast<int>(std::ceil(std::sqrt(triangles / 2.0)));
    std::vector<Qx3DPoint> points;
    std::vector<std::vector<std::int32_t>> quads;
    gridData(side, points, quads);
    std::vector<std::int32_t> c0, c1, c2;
    for (const auto& q : quads) {
        // The cut runs along the diagonal from q[0] to q[2], and both halves keep the winding of
        // the quad, so their normals agree.
        c0.push_back(q[0]);
        c1.push_back(q[1]);
        c2.push_back(q[2]);
        c0.push_back(q[0]);
        c1.push_back(q[2]);
        c2.push_back(q[3]);
    }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, points, c0, c1, c2);
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    return figure;
}

// Here one quad is one face. For 100,000 the side rounds up from 316.2 to 317, which gives 100,489
// faces.
QxModelFigure* makeControlMesh(int faces) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(faces))));
    std::vector<Qx3DPoint> points;
    std::vector<std::vector<std::int32_t>> quads;
    gridData(side, points, quads);
    // This runs parallel to quads, one corner count per face, and each face has four corners.
    std::vector<std::int32_t> counts(quads.size(), 4);
    auto* mesh = new QxSDivSurfaceMesh(QxSDivSurfaceFigure::kTextureKindCount);
    mesh->build(points, quads, counts, {}, {});
    mesh->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure();
    figure->level = 0;
    figure->setShape(mesh);
    return figure;
}

// One figure shown in a live view manager. The constructor goes all the way to the selection
// services, so a benchmark only has to ask ok() before it picks.
struct PartScene {
    explicit PartScene(QxModelFigure* figure)
        : document(folder.path + "/autosave"), manager(&document) {
        document.getFigureList().push_back(figure);
        manager.resize(800, 600);
        manager.show();
        manager.createViews();
        settle();
        // The three maxima come first, then the three minima. The grid spans [-1, 1], so the box
        // leaves a margin of 0.2 on each side.
        const double box[6] = {1.2, 1.2, 1.2, -1.2, -1.2, -1.2};
        manager.fitToBox(box);
        manager.rebuildDrawLists();
        settle();
        // This has to follow createViews(), since the pointer is null until it is taken here.
        view = manager.getMainView();
        services = makeSelectionServices(manager);
    }
    // The body runs before the members are destroyed, so the drawing threads are waited for and
    // queued events handled while manager and document still exist.
    ~PartScene() {
        manager.waitForDrawingThreads();
        settle();
    }
    // Handling an event can post further ones, so several passes are made instead of one.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    bool ok() const { return view && view->engine && view->engine->hasContext(); }
    // Projects a point in the plane of the grid to whole pixels. It lies a little off the origin,
    // where the mesh of side 708 has a vertex (-1 + 2 * 354 / 708 = 0).
    void centre(int& x, int& y) const {
        double sx = 0;
        double sy = 0;
        view->camera().worldToScreen(Qx3DPoint(0.01, 0.013, 0), sx, sy);
        x = static_cast<int>(std::lround(sx));
        y = static_cast<int>(std::lround(sy));
    }

    // Declaration order matters: document takes its path from folder, and manager takes the
    // address of document. Destruction runs in reverse, so each is gone before the one it depends
    // on.
    BenchScratchFolder folder{temporaryDirectory() + "/km-part-bench-XXXXXX"};
    CMy3DViewDoc document;
    Qx3DViewManager manager;
    Qx3DView* view = nullptr;
    std::shared_ptr<QxSelectionOperationServices> services;
};

std::unique_ptr<PartScene> meshScene;
std::unique_ptr<PartScene> controlScene;

// Builds a scene at its first use and keeps it, so later benchmarks share it and a filtered run
// pays only for the scenes it asks for. Kind 0 is the mesh, any other value the control mesh.
PartScene& sceneFor(int kind) {
    if (kind == 0) {
        if (!meshScene)
            meshScene = std::make_unique<PartScene>(makeMesh(1'000'000));
        return *meshScene;
    }
    if (!controlScene)
        controlScene = std::make_unique<PartScene>(makeControlMesh(100'000));
    return *controlScene;
}

const char* kindLabel(int kind) {
    return kind == 0 ? "mesh 10^6 triangles" : "control mesh 10^5 faces";
}

// The whole release: drawers, pass (click or 200 x 200 rectangle), filter.
void BM_PartSelectionRelease(benchmark::State& state) {
    PartScene& scene = sceneFor(static_cast<int>(state.range(0)));
    const bool rectangle = state.range(1) != 0;
    if (!scene.ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    int x = 0;
    int y = 0;
    scene.centre(x, y);
    // The viewing line through the picked pixel gives the direction that the front-only filter is
    // handed below.
    const Qx3DSegment line = scene.view->camera().getScreenLine(x, y);
    const Qx3DPoint direction = (line.getEnd() - line.getStart()).normalized();
    std::vector<std::int32_t> names;
    std::vector<int> figures;
    std::vector<int> parts;
    std::size_t kept = 0;
    for (auto _ : state) {
        // A new gesture in each iteration keeps the building of the drawers inside the measured
        // time.
        QxPartSelectionGesture gesture(*scene.services, {});
        gesture.buildPickDrawers();
        names.clear();
        if (rectangle)
            scene.services->pickFigureParts(*scene.view, names, 200, 200, false, x, y);
        else
            scene.services->pickFigureParts(*scene.view, names, 5, 5, true, x, y);
        // A click passes on at most its first name, while a rectangle passes on all of them.
        if (!rectangle && names.size() > 1)
            names.resize(1);
        gesture.filterHits(names, false, true, direction, figures, parts);
        kept = figures.size();
        gesture.clearPickDrawers();
    }
    state.SetLabel(std::string(kindLabel(static_cast<int>(state.range(0)))) +
                   (rectangle ? ", rectangle" : ", click"));
    // The count comes from the last iteration only.
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_PartSelectionRelease)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Building and installing the drawers alone, then removing them.
void BM_PartPickDrawers(benchmark::State& state) {
    PartScene& scene = sceneFor(static_cast<int>(state.range(0)));
    std::size_t count = 0;
    for (auto _ : state) {
        QxPartSelectionGesture gesture(*scene.services, {});
        gesture.buildPickDrawers();
        // Read before the drawers are cleared, while they are still there to count.
        count = gesture.pickDrawerCount();
        gesture.clearPickDrawers();
    }
    state.SetLabel(kindLabel(static_cast<int>(state.range(0))));
    state.counters["drawers"] = static_cast<double>(count);
}
BENCHMARK(BM_PartPickDrawers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The front-only filter alone over every part as a hit.
void BM_PartHitFilter(benchmark::State& state) {
    PartScene& scene = sceneFor(static_cast<int>(state.range(0)));
    QxPartSelectionGesture gesture(*scene.services, {});
    // Built once outside the loop and cleared after it, so that only the filter is timed.
    gesture.buildPickDrawers();
    // One name per drawer, numbered from 0, so every part counts as hit.
    std::vector<std::int32_t> names(gesture.pickDrawerCount());
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = static_cast<std::int32_t>(i);
    std::vector<int> figures;
    std::vector<int> parts;
    for (auto _ : state) {
        // The direction looks down on the grid, whose winding faces +z.
        gesture.filterHits(names, false, true, Qx3DPoint(0, 0, -1), figures, parts);
        benchmark::DoNotOptimize(figures.data());
    }
    gesture.clearPickDrawers();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
    state.SetLabel(kindLabel(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PartHitFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The last argument of setenv, 0, keeps a value the caller has already set. The callback resets
// both scenes explicitly, because static destruction would come only after main has returned, and
// Qt widgets must not outlive their application.
int main(int argc, char** argv) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    return runQtBenchmarks<QApplication>(argc, argv, [] {
        meshScene.reset();
        controlScene.reset();
    });
}
