// The polyline drawer on 10^5 segments into a 1024 x 1024 off-screen
// framebuffer (llvmpipe under xvfb-run): draw sends one GL_LINES batch,
// drawPart one batch per segment as partial redraws and picking do; each with
// and without direction arrows.
#include "bench/bench_gl_context.h"
#include "bench/bench_gl_engine.h"
#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPolylineDrawer.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxCamera.h"


#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int viewportSide = 1024;
constexpr int segmentCount = 100000;

// A spiral of segmentCount segments inside the unit square.
QxPointListShape* makeSpiral() {
    std::vector<Qx3DPoint> points;
    points.reserve(segmentCount + 1);
    for (int i = 0; i <= segmentCount; ++i) {
        const double t = static_cast<double>(i) / segmentCount;
        // The angle grows to 400 radians, about 64 turns, while the radius t grows from 0 to 1, so
        // the last point lies on the unit circle.
        const double a = t * 400.0;
        points.emplace_back(t * std::cos(a), t * std::sin(a), 0.0);
    }
    auto* list = new QxPointListShape();
    list->setPoints(points);
    return list;
}

// Everything a draw needs, set up once and shared by the benchmarks. The engine points at the
// camera and the figure is given the material's address, so a Scene must stay where it was
// constructed.
struct Scene {
    Scene() {
        valid = gl.isValid();
        // Without a context the GL calls below must not run. The scene stays half set up, and run
        // checks valid before touching it.
        if (!valid)
            return;
        glMatrixMode(GL_PROJECTION);
        // Leaves a margin of 0.1 around the spiral's unit radius.
        glOrtho(-1.1, 1.1, -1.1, 1.1, -2, 2);
        glMatrixMode(GL_MODELVIEW);

        camera.halfSize = 0.2;
        engine.camera = &camera;
        material.setDiffuse(0x30C050);
        figure.setMaterial(&material);
        figure.setShape(makeSpiral());
        figure.setDrawVertices(false);
    }

    // First member, so the context exists before the others are constructed and is destroyed after
    // them.
    BenchGLContext gl{viewportSide};
    bool valid = false;
    QxCamera camera;
    QxMaterial material;
    QxPolylineFigure figure;
    BenchGLEngine engine;
};

// Null until the scene has been made; run reports an error for a null scene instead of drawing.
Scene* scene = nullptr;

void run(benchmark::State& state, bool batch) {
    if (scene == nullptr || !scene->valid) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The benchmark argument switches the direction arrows: 0 without, 1 with.
    scene->engine.arrows = state.range(0) != 0;
    QxDrawer* drawer = scene->figure.getDrawer();
    const int parts = drawer->getPartCount();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (batch) {
            drawer->draw(false, false, false, scene->engine);
        } else {
            for (int i = 0; i < parts; ++i) {
                // Set to 1 again for every part, so no call sees a value left by the one before.
                int load = 1;
                drawer->drawPart(load, i, false, false, false, scene->engine);
            }
        }
        // Waits until the drawing is done. Without it a pass could end with work still queued, and
        // the time would cover little more than handing over the commands.
        glFinish();
    }
    // Counts parts in both modes, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * parts);
}

void BM_PolylineDrawBatch(benchmark::State& state) {
    run(state, true);
}

void BM_PolylineDrawPerSegment(benchmark::State& state) {
    run(state, false);
}

// Wall time, because a software rasteriser such as llvmpipe works in threads of its own, which the
// CPU time of the calling thread leaves out.
BENCHMARK(BM_PolylineDrawBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PolylineDrawPerSegment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithScene(argc, argv, scene);
}
