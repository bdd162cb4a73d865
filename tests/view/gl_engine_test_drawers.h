#pragma once
// Drawers and an engine wrapper shared by the engine tests.

#include "figures/core/QxDrawer.h"
#include "geometry/QxMaxMinBox.h"
#include "view/QxGLViewEngine.h"

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Gives the tests the drawing-thread entry the engine's own operations use.
class TestEngine : public QxGLViewEngine {
public:
    using QxGLViewEngine::QxGLViewEngine;
    using QxGLViewEngine::runOnDrawingThread;

    // Requests a frame and waits until the thread has finished it.
    bool drawOneFrame(int timeoutMs = 10000) {
        const long before = getFrameCount();
        requestRedraw();
        return waitForFrames(before + 1, timeoutMs);
    }
    bool waitForFrames(long count, int timeoutMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (getFrameCount() >= count && isIdle()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

// What one drawer call saw.
struct DrawerCall {
    std::string kind; // "draw", "part" or "highlight"
    int part = 0;
    bool wireframe = false;
    bool selected = false;
    bool secondPass = false;
    double depthNear = 0.0;
    double depthFar = 0.0;
};

// A drawer with a given number of parts and load per part; it records its
// calls with the GL depth range in force and runs an optional action per part.
class RecordingDrawer : public QxDrawer {
public:
    explicit RecordingDrawer(int parts = 1, int load = 1, int pickMode = 1)
        : QxDrawer(pickMode), partCount(parts), partLoad(load) {}

    int getPartCount() const override { return partCount; }
    bool isSelected() const override { return selected; }
    void draw(bool wireframe, bool sel, bool secondPass, QxGLEngine& engine) override {
        record("draw", 0, wireframe, sel, secondPass);
        if (action) {
            for (int part = 0; part < partCount; ++part) {
                action(part, engine);
            }
        }
    }
    void drawPart(int& load, int part, bool wireframe, bool sel, bool secondPass,
                  QxGLEngine& engine) override {
        record("part", part, wireframe, sel, secondPass);
        load = partLoad;
        if (action) {
            action(part, engine);
        }
        ++partsDrawn;
    }
    void drawHighlight(int part, bool wireframe, QxGLEngine&) override {
        record("highlight", part, wireframe, false, false);
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
    }
    std::vector<DrawerCall> takeCalls() {
        std::lock_guard lock(mutex);
        return std::move(calls);
    }

    int partCount;
    int partLoad;
    bool selected = false;
    // Maximum first; inverted (empty) by default.
    double box[6] = {-1.0, -1.0, -1.0, 1.0, 1.0, 1.0};
    std::function<void(int, QxGLEngine&)> action;
    std::atomic<int> partsDrawn{0};

private:
    void record(const char* kind, int part, bool wireframe, bool sel, bool secondPass) {
        DrawerCall call{kind, part, wireframe, sel, secondPass, 0.0, 0.0};
        GLdouble range[2] = {0.0, 0.0};
        glGetDoublev(GL_DEPTH_RANGE, range);
        call.depthNear = range[0];
        call.depthFar = range[1];
        std::lock_guard lock(mutex);
        calls.push_back(call);
    }
    std::mutex mutex;
    std::vector<DrawerCall> calls;
};

// Draws one pixel-sized point in window pixels (origin lower left), unlit,
// with the current matrices put aside.
inline void drawWindowPixel(int x, int y, int width, int height, float r, float g, float b) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POINT_SMOOTH);
    glPointSize(1.0f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(r, g, b);
    glBegin(GL_POINTS);
    glVertex2d(x + 0.5, y + 0.5);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// Pixels of the picture's left half brighter than a threshold in any channel
// (the axis indicator sits in the lower right corner).
inline int countLitPixels(const QImage& image) {
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() / 2; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 64 || qGreen(p) > 64 || qBlue(p) > 64) {
                ++lit;
            }
        }
    }
    return lit;
}
