#pragma once
// An off-screen OpenGL compatibility context with a square framebuffer bound,
// its viewport set and depth testing on: the set-up of the drawing benchmarks
// (llvmpipe under xvfb-run). Needs a QGuiApplication.

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <memory>

class BenchGLContext {
public:
    explicit BenchGLContext(int side) {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(&surface))
            return;
        framebuffer =
            std::make_unique<QOpenGLFramebufferObject>(side, side, QOpenGLFramebufferObject::Depth);
        valid = framebuffer->bind();
        glViewport(0, 0, side, side);
        glEnable(GL_DEPTH_TEST);
    }

    bool isValid() const { return valid; }

private:
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    bool valid = false;
};

// The main of a drawing benchmark: a Qt GUI application, then one Scene
// (it holds GL contexts, so it is made after the application), published in
// `current` while the registered benchmarks run.
template <class Scene>
int runBenchmarksWithScene(int argc, char** argv, Scene*& current) {
    QGuiApplication app(argc, argv);
    Scene scene;
    current = &scene;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current = nullptr;
    return 0;
}
