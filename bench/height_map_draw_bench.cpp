// The height-map drawer on a 1000 x 1000 grid (about two million lit
// triangles), smooth and flat, into a 1024 x 1024 off-screen framebuffer
// (llvmpipe under xvfb-run). Every strip is one part, as the views draw it.
#include "bench/bench_gl_context.h"
#include "bench/bench_gl_engine.h"
#include "figures/core/QxGLEngine.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxMaterial.h"


#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int viewportSide = 1024;
constexpr std::uint32_t gridSide = 1000;

// Rolling hills over [-1, 1]^2.
QxHeightField* makeTerrain() {
    // The samples lie on a square grid that includes both ends: column 0 gives x = -1 and column
    // 999 gives x = 1. Starting the product with 2.0 keeps the arithmetic in double, so the
    // unsigned counters cannot wrap below zero.
    QxHeightRows rows(gridSide, std::vector<float>(gridSide));
    for (std::uint32_t r = 0; r < gridSide; ++r) {
        for (std::uint32_t c = 0; c < gridSide; ++c) {
            const double x = 2.0 * c / (gridSide - 1) - 1.0;
            const double y = 2.0 * r / (gridSide - 1) - 1.0;
            rows[r][c] = float(0.1 * std::sin(8 * x) * std::cos(8 * y));
        }
    }
    auto* grid = new QxHeightField;
    grid->setData(std::move(rows));
    // 999 gaps of 2/999 starting from the origin (-1, -1) cover the same square the heights were
    // sampled over, so spacing, origin and sampling formula have to change together.
    grid->setSize(2.0f / (gridSide - 1), 2.0f / (gridSide - 1));
    grid->origin = Qx3DPoint(-1.0, -1.0, 0.0);
    grid->updateTransform();
    return grid;
}

struct Scene {
    Scene() {
        // Without a context the constructor stops here, before any GL call, and run() reports the
        // error instead of drawing.
        valid = gl.isValid();
        if (!valid)
            return;
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glMatrixMode(GL_PROJECTION);
        // The matrix is multiplied onto the identity a new context starts with. The range of 1.1
        // leaves a margin round the terrain.
        glOrtho(-1.1, 1.1, -1.1, 1.1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glRotated(-50.0, 1.0, 0.0, 0.0);

        material.setDefaultValues();
        figure.setMaterial(&material);
        figure.setShape(makeTerrain());
    }

    void draw() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        figure.getDrawer()->draw(false, false, false, engine);
        // Waits until the drawing is complete, so that an iteration times the rasterising and not
        // just the issuing of commands.
        glFinish();
    }

    // Members are destroyed in reverse order: the context comes first so that it outlives
    // everything drawn with it, and the material precedes the figure that holds its address.
    BenchGLContext gl{viewportSide};
    bool valid = false;
    QxMaterial material;
    QxHeightFieldFigure figure;
    BenchGLEngine engine;
};

Scene* scene = nullptr;

void run(benchmark::State& state, bool smooth) {
    if (scene == nullptr || !scene->valid) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    scene->figure.smooth = smooth;
    for (auto _ : state)
        scene->draw();
    // An item is a grid cell, 999 * 999 = 998001 a draw, and each cell is two triangles.
    state.SetItemsProcessed(state.iterations() * std::int64_t(gridSide - 1) * (gridSide - 1));
}

void BM_HeightMapDrawFlat(benchmark::State& state) {
    run(state, false);
}
void BM_HeightMapDrawSmooth(benchmark::State& state) {
    run(state, true);
}

BENCHMARK(BM_HeightMapDrawFlat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeightMapDrawSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithScene(argc, argv, scene);
}
