// Two triangle meshes of 10^6 triangles each in an off-screen view engine of
// 1024 x 768 pixels, as a user meets them: a click-select (the engine's
// selection pass over a 5 x 5 pixel window, then the exact pick of the
// candidates), the first click after the meshes changed, a window resize
// followed by its frame, and a full frame on the drawing thread.
#include "bench/bench_grid_mesh.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "view/QxFigurePicking.h"
#include "view/QxGLViewEngine.h"

#include "bench/bench_gl_context.h"
#include "bench/bench_view_engine_frame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int viewWidth = 1024;
constexpr int viewHeight = 768;

// An n x n grid of squares (two triangles each) in the y-z plane, waved
// along x, facing the default view (along -x), over [y0, y0 + 1] x [-1, 1].
std::unique_ptr<QxTriangleMeshFigure> gridFigure(int triangles, double y0) {
    const int n = static_cast<int>(std::ceil(std::sqrt(triangles / 2.0)));
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(benchGrid(n + 1, [&](int i, int j) {
                         const double y = y0 + 1.0 * i / n;
                         const double z = -1.0 + 2.0 * j / n;
                         return Qx3DPoint(0.05 * std::sin(7 * y) * std::cos(5 * z), y, z);
                     }).makeShape());
    return figure;
}

struct Scene {
    Scene() {
        figures.push_back(gridFigure(1000000, -1.0));
        figures.push_back(gridFigure(1000000, 0.0));
        material.setDefaultValues();
        std::vector<QxDrawer*> drawers;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            figures[i]->setMaterial(&material);
            drawers.push_back(figures[i]->getDrawerForMode(static_cast<int>(i), 0));
            list.push_back(figures[i].get());
        }
        ok = engine.initialise(false);
        if (!ok)
            return;
        engine.resize(viewWidth, viewHeight);
        engine.setViewAngles(0.0, 0.0, 0.0);
        engine.setDefaultViewRange(false);
        engine.setViewRangeByBox(1.0, 1.0, 1.0, -1.0, -1.0, -1.0);
        engine.setDrawingNumberAtOnce(10000);
        engine.addFigureDrawers(drawers);
        // The view manager's list: every part, numbered within its drawer.
        std::vector<std::pair<std::int32_t, std::int32_t>> parts;
        for (std::size_t d = 0; d < drawers.size(); ++d) {
            for (int p = 0; p < drawers[d]->getPartCount(); ++p)
                parts.emplace_back(static_cast<std::int32_t>(d), p);
        }
        engine.setFigureParts(parts);
    }

    // A full frame on the drawing thread, waited for.
    bool frame() { return drawFrameAndWait(engine); }

    // The click path: the selection pass, then the exact pick of its names.
    bool click(int x, int y) {
        std::vector<std::int32_t> names;
        if (!engine.pickFigures(names, 5, 5, true, x, y) || names.empty())
            return false;
        double sx = x;
        double sy = y;
        const Qx3DSegment ray = engine.getCamera()->getScreenLine(sx, sy);
        const QxPickToleranceProbe probe(engine.getCamera());
        QxFigurePick pick;
        return pickNearestFigure(pick, names, list, nullptr, ray, probe, false, 0);
    }

    QxMaterial material;
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    std::vector<QxModelFigure*> list;
    QxGLViewEngine engine;
    bool ok = false;
};

Scene* scene = nullptr;

bool ready(benchmark::State& state) {
    if (scene == nullptr || !scene->ok) {
        state.SkipWithError("no OpenGL context");
        return false;
    }
    return true;
}

void BM_ClickSelect2M(benchmark::State& state) {
    if (!ready(state))
        return;
    if (!scene->click(viewWidth / 3, viewHeight / 2)) {
        state.SkipWithError("the click misses the meshes");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scene->click(viewWidth / 3, viewHeight / 2));
}

void BM_ClickSelectAfterChange2M(benchmark::State& state) {
    if (!ready(state))
        return;
    for (auto _ : state) {
        for (const auto& figure : scene->figures)
            figure->markChanged();
        benchmark::DoNotOptimize(scene->click(viewWidth / 3, viewHeight / 2));
    }
}

void BM_Frame2M(benchmark::State& state) {
    if (!ready(state))
        return;
    for (auto _ : state) {
        if (!scene->frame()) {
            state.SkipWithError("the frame did not end");
            return;
        }
    }
}

void BM_ResizeAndFrame2M(benchmark::State& state) {
    if (!ready(state))
        return;
    int step = 0;
    for (auto _ : state) {
        step = 1 - step;
        scene->engine.resize(viewWidth + 16 * step, viewHeight - 8 * step);
        if (!scene->frame()) {
            state.SkipWithError("the frame did not end");
            return;
        }
    }
}

BENCHMARK(BM_ClickSelect2M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClickSelectAfterChange2M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame2M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResizeAndFrame2M)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithScene(argc, argv, scene);
}
