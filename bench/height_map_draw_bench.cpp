// The height-map drawer on a 1000 x 1000 grid (about two million lit
// triangles), smooth and flat, into a 1024 x 1024 off-screen framebuffer
// (llvmpipe under xvfb-run). Every strip is one part, as the views draw it.
#include "bench/bench_gl_context.h"
#include "figures/QxGLEngine.h"
#include "figures/QxHeightField.h"
#include "figures/QxHeightFieldFigure.h"
#include "figures/QxMaterial.h"

#include <QGuiApplication>

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int viewportSide = 1024;
constexpr std::uint32_t gridSide = 1000;

// The engine state the drawer reads, with the colour caching of the views' engine.
class BenchEngine : public QxGLEngine {
public:
    void setColor(std::uint32_t rgb) override {
        glColor3ub(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
    void setAmbientColor(std::uint32_t rgb) override { material(GL_AMBIENT, rgb); }
    void setDiffuseColor(std::uint32_t rgb) override { material(GL_DIFFUSE, rgb); }
    void setSpecularColor(std::uint32_t rgb) override { material(GL_SPECULAR, rgb); }
    void setShininess(float value) override { glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, value); }
    void setOpacity(float) override {}
    bool bindTexture(QxTexture*) override { return false; }
    double getDepthNear() const override { return 0.0; }
    double getDepthFar() const override { return 1.0; }
    void getViewBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ) const override {
        maxX = maxY = maxZ = 1.0;
        minX = minY = minZ = -1.0;
    }
    bool isWireFrame() const override { return false; }
    bool isDrawSelection() const override { return true; }
    bool isDrawFigureDirection() const override { return false; }
    bool isFaceWireFrame() const override { return false; }
    std::uint32_t getSelectionColor() const override { return 0xFF0000; }
    std::uint32_t getFigureFrameColor() const override { return 0x969696; }
    std::uint32_t getControlPointColor() const override { return 0x0000FF; }
    std::uint32_t getSelectedControlPointColor() const override { return 0x00FFFF; }
    float getControlPointSize() const override { return 5.0f; }
    QxCamera* getCamera() const override { return nullptr; }

private:
    static void material(GLenum which, std::uint32_t rgb) {
        const GLfloat c[4] = {(rgb & 0xFF) / 256.0f, ((rgb >> 8) & 0xFF) / 256.0f,
                              ((rgb >> 16) & 0xFF) / 256.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, which, c);
    }
};

// Rolling hills over [-1, 1]^2.
QxHeightField* makeTerrain() {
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
    grid->setSize(2.0f / (gridSide - 1), 2.0f / (gridSide - 1));
    grid->origin = Qx3DPoint(-1.0, -1.0, 0.0);
    grid->updateTransform();
    return grid;
}

struct Scene {
    Scene() {
        valid = gl.isValid();
        if (!valid)
            return;
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glMatrixMode(GL_PROJECTION);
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
        glFinish();
    }

    BenchGLContext gl{viewportSide};
    bool valid = false;
    QxMaterial material;
    QxHeightFieldFigure figure;
    BenchEngine engine;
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
    QGuiApplication app(argc, argv);
    Scene s;
    scene = &s;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
