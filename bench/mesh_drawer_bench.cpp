// The triangle-mesh drawer on 10^6 triangles, flat, smooth and textured, into
// a 1024 x 1024 off-screen framebuffer (llvmpipe under xvfb-run), against a
// bare display list of the same triangles and normals in the same context,
// and the first frame after a change (the drawer's arrays rebuilt).
#include "bench/bench_grid_mesh.h"
#include "bench/bench_gl_context.h"
#include "bench/bench_gl_engine.h"
#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshDrawer.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"


#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Draws one shared scene again and again and times whole frames. A Scene holds the OpenGL context,
// the figure and its texture coordinates; shadedFigure checks that it is usable and sets the
// shading, then run draws through the figure's drawer while runDisplayList draws a compiled list
// of the same triangles. The figure keeps its settings from one benchmark to the next, so shading
// and texture coordinates must be set before the timed loop that depends on them.
constexpr int viewportSide = 1024;

// A wavy grid of about a million triangles over [-1, 1]^2.
QxTriangleMeshShape* makeGrid() {
    constexpr int n = 708; // 2 * 707^2 = 999698 triangles
    return benchGrid(n, [](int i, int j) {
               // Dividing by n - 1 puts the first point at -1 and the last, index 707, at exactly
               // 1.
               const double x = 2.0 * i / (n - 1) - 1.0;
               const double y = 2.0 * j / (n - 1) - 1.0;
               return Qx3DPoint(x, y, 0.05 * std::sin(8 * x) * std::cos(8 * y));
           })
        .makeShape();
}

struct Scene {
    Scene() {
        // Without a context the constructor stops here, leaving the figure without shape or
        // material, so valid must be checked before the figure is used.
        valid = gl.isValid();
        if (!valid)
            return;
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glMatrixMode(GL_PROJECTION);
        // Leaves a margin of 0.1 around the grid; its waves reach only 0.05 in z, well inside the
        // depth range. glOrtho multiplies the current matrix, which is the identity in a new
        // context.
        glOrtho(-1.1, 1.1, -1.1, 1.1, -2, 2);
        glMatrixMode(GL_MODELVIEW);

        material.setDefaultValues();
        figure.setMaterial(&material);
        figure.setShape(makeGrid());
        // One entry per triangle, all pointing to the same texture. Corners 1 and 2 get u = 1 and
        // corner 2 gets v = 1; the other coordinates keep their initial values.
        for (int i = 0; i < figure.getTriangleCount(); ++i) {
            auto entry = std::make_unique<QxTriangleTexCoords>();
            entry->u[1] = entry->u[2] = 1.0f;
            entry->v[2] = 1.0f;
            entry->texture = &texture;
            textured.push_back(std::move(entry));
        }
    }

    void draw() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        figure.getDrawer()->draw(false, false, false, engine);
        // Waits until the frame is really drawn; otherwise the time could cover little more than
        // issuing the commands.
        glFinish();
    }

    // The order of the members matters. The context is created first and destroyed last, so the
    // others live entirely within its lifetime, and the material and texture outlive the figure
    // and list that hold their addresses.
    BenchGLContext gl{viewportSide};
    bool valid = false;
    QxMaterial material;
    QxTexture texture;
    QxTriangleMeshFigure figure;
    QxTriangleTexCoordsList textured;
    BenchGLEngine engine;
};

Scene* scene = nullptr;

// The scene's figure shaded flat or smooth; null (the run marked as an
// error) without an OpenGL context.
QxTriangleMeshFigure* shadedFigure(benchmark::State& state, bool smooth) {
    if (scene == nullptr || !scene->valid) {
        state.SkipWithError("no OpenGL context");
        return nullptr;
    }
    QxTriangleMeshFigure& f = scene->figure;
    // Smooth normals are brought up to date here, before the timed loop, and runDisplayList reads
    // them from the figure afterwards.
    f.smoothShading = smooth;
    if (smooth)
        f.updateNormals();
    return &f;
}

void run(benchmark::State& state, bool smooth, bool withTexture) {
    QxTriangleMeshFigure* figure = shadedFigure(state, smooth);
    if (figure == nullptr)
        return;
    QxTriangleMeshFigure& f = *figure;
    // The figure gets a copy so that the scene's list remains for later calls; null removes
    // coordinates left by an earlier textured run.
    f.setTextureCoordsOfKind(kTextureStandard,
                             withTexture ? copyTexCoordsList(&scene->textured) : nullptr);
    for (auto _ : state)
        scene->draw();
    state.SetItemsProcessed(state.iterations() * f.getTriangleCount());
}

// The same triangles and normals (flat or the figure's smooth ones) compiled
// into one display list.
void runDisplayList(benchmark::State& state, bool smooth) {
    QxTriangleMeshFigure* figure = shadedFigure(state, smooth);
    if (figure == nullptr)
        return;
    QxTriangleMeshFigure& f = *figure;
    const QxTriangleMesh& mesh = *f.getMesh();
    const GLuint list = glGenLists(1);
    // GL_COMPILE only records the commands; nothing is drawn until glCallList, and the recording
    // stays outside the timing.
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        Qx3DTriangle t;
        mesh.getTriangle(i, t);
        const Qx3DPoint c[3] = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
        if (!smooth) {
            // One unit normal per triangle is enough, since OpenGL applies the current normal to
            // every vertex that follows until it is changed.
            const Qx3DPoint n = Qx3DPoint::cross(c[1] - c[0], c[2] - c[0]).normalized();
            glNormal3d(n.x, n.y, n.z);
        }
        // The normals take 9 floats per triangle, 3 per corner: corner 1 of triangle 2 starts at
        // 18 + 3 = 21.
        for (int k = 0; k < 3; ++k) {
            if (smooth)
                glNormal3fv(f.getNormals() + 9 * static_cast<std::size_t>(i) + 3 * k);
            glVertex3d(c[k].x, c[k].y, c[k].z);
        }
    }
    glEnd();
    glEndList();
    // Clears and finishes just as Scene::draw does, so that the two timings can be compared.
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCallList(list);
        glFinish();
    }
    // The library may call a benchmark several times to settle the iteration count, and each call
    // compiles its own list.
    glDeleteLists(list, 1);
    state.SetItemsProcessed(state.iterations() * f.getTriangleCount());
}

// A frame right after the figure changed: the drawer rebuilds its arrays.
void BM_DrawFlatAfterChange(benchmark::State& state) {
    if (scene == nullptr || !scene->valid) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    QxTriangleMeshFigure& f = scene->figure;
    f.smoothShading = false;
    // The textured benchmark is registered earlier and leaves its coordinates on the figure, so
    // they are removed for a plain flat frame.
    f.setTextureCoordsOfKind(kTextureStandard, nullptr);
    for (auto _ : state) {
        // Inside the loop, so that every frame pays for the rebuild and not just the first.
        f.markChanged();
        scene->draw();
    }
    state.SetItemsProcessed(state.iterations() * f.getTriangleCount());
}

void BM_BareDisplayListFlat(benchmark::State& state) {
    runDisplayList(state, false);
}
void BM_BareDisplayListSmooth(benchmark::State& state) {
    runDisplayList(state, true);
}

void BM_DrawFlat(benchmark::State& state) {
    run(state, false, false);
}
void BM_DrawSmooth(benchmark::State& state) {
    run(state, true, false);
}
void BM_DrawSmoothTextured(benchmark::State& state) {
    run(state, true, true);
}

// Wall time is used because llvmpipe rasterises on threads of its own, whose work the calling
// thread's CPU time would miss.
BENCHMARK(BM_DrawFlat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawSmoothTextured)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDisplayListFlat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDisplayListSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawFlatAfterChange)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithScene(argc, argv, scene);
}
