// Frame time and time to the first intermediate picture on the drawing thread,
// stopDrawing latency and the cost of a present at 1920 x 1080.
#include "bench/bench_qt_main.h"
#include "figures/core/QxDrawer.h"
#include "view/QxGLViewEngine.h"

#include <QGuiApplication>

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Adds a frame call that waits for its result, and makes runOnDrawingThread callable from the
// benchmarks.
class BenchEngine : public QxGLViewEngine {
public:
    using QxGLViewEngine::runOnDrawingThread;

    void drawOneFrame() {
        // The count has to be read before the request; a frame finished between the two would
        // otherwise be missed and the wait would not end.
        const long before = getFrameCount();
        requestRedraw();
        // Both conditions are needed: the engine may still look idle before it takes up the
        // request, and a counted frame may still have work running.
        while (getFrameCount() <= before || !isIdle()) {
            std::this_thread::yield();
        }
    }
};

// One small triangle per part: the per-part cost of the thread's bookkeeping.
class TriangleParts : public QxDrawer {
public:
    explicit TriangleParts(int parts) : partCount(parts) {}
    int getPartCount() const override { return partCount; }
    void drawPart(int& load, int part, bool, bool, bool, QxGLEngine& engine) override {
        // Lays the parts on a 100 x 100 grid: part 250 gives x = 50 / 50 - 1 = 0 and y = 2 / 50 -
        // 1 = -0.96. Part 10000 would land on part 0 again.
        const double x = (part % 100) / 50.0 - 1.0;
        const double y = (part / 100 % 100) / 50.0 - 1.0;
        engine.setColor(0x808080u + static_cast<unsigned>(part % 7));
        glBegin(GL_TRIANGLES);
        glNormal3d(1.0, 0.0, 0.0);
        glVertex3d(0.0, x, y);
        glVertex3d(0.0, x + 0.02, y);
        glVertex3d(0.0, x, y + 0.02);
        glEnd();
        load = 1;
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        // The last row and column start at 0.98 and the triangles are 0.02 wide, so the grid just
        // reaches 1.
        maxX = maxY = maxZ = 1.0;
        minX = minY = minZ = -1.0;
    }
    int partCount;
};

// Parts that each call a display list of many triangles (built on first use).
class DisplayListParts : public QxDrawer {
public:
    DisplayListParts(int parts, int trianglesPerPart)
        : partCount(parts), perPart(trianglesPerPart) {}
    int getPartCount() const override { return partCount; }
    void drawPart(int& load, int part, bool, bool, bool, QxGLEngine&) override {
        // Zero means not built yet. The list is made here and not in the constructor because
        // glGenLists needs a current OpenGL context. GL_COMPILE only records, so the first part is
        // also drawn by the glCallList below.
        if (list == 0) {
            list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            glBegin(GL_TRIANGLES);
            // The extra 1 keeps side * side above perPart, so the rows stay inside the box: 10000
            // triangles give side 101 and a last row index of 99.
            const int side = static_cast<int>(std::sqrt(perPart)) + 1;
            for (int i = 0; i < perPart; ++i) {
                const double y = (i % side) * 2.0 / side - 1.0;
                const double z = (i / side) * 2.0 / side - 1.0;
                glNormal3d(1.0, 0.0, 0.0);
                glVertex3d(0.0, y, z);
                glVertex3d(0.0, y + 1.0 / side, z);
                glVertex3d(0.0, y, z + 1.0 / side);
            }
            glEnd();
            glEndList();
        }
        glPushMatrix();
        // Each part is shifted a little along x, so the copies of the list do not coincide. The
        // push and pop around it keep the shifts from adding up.
        glTranslated(part * 1e-4, 0.0, 0.0);
        glCallList(list);
        glPopMatrix();
        // Integer division: 10000 triangles report 100, and fewer than 100 would report 0.
        load = perPart / 100;
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = maxY = maxZ = 1.0;
        minX = minY = minZ = -1.0;
    }
    int partCount;
    int perPart;
    unsigned int list = 0;
};

// Notes when the first present of a frame draws the overlays.
class FirstPictureProbe : public QxDrawer {
public:
    void drawPart(int&, int, bool, bool, bool, QxGLEngine&) override {
        // exchange returns the old value, so only the first call after a reset stores the time;
        // later calls in the same frame leave it alone.
        if (!seen.exchange(true)) {
            at = Clock::now();
        }
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        // The maxima lie below the minima, so the box encloses nothing, which fits a drawer that
        // draws nothing.
        maxX = maxY = maxZ = -1.0;
        minX = minY = minZ = 1.0;
    }
    std::atomic<bool> seen{false};
    // Not atomic, so it is read only after drawOneFrame has returned.
    Clock::time_point at;
};

void setUpEngine(BenchEngine& engine, int width, int height) {
    engine.initialise(true, -1);
    engine.resize(width, height);
    engine.setSinglePass(true);
}

void measureFrames(benchmark::State& state, QxDrawer& drawer) {
    BenchEngine engine;
    setUpEngine(engine, 800, 600);
    FirstPictureProbe probe;
    engine.addFigureDrawers({&drawer});
    engine.addOverlayDrawer(&probe);
    engine.drawOneFrame(); // builds display lists
    double firstPicture = 0.0;
    for (auto _ : state) {
        // Rearms the probe. The warm-up frame has already set the flag, and without the reset the
        // time would stay that of an earlier frame.
        probe.seen = false;
        const auto start = Clock::now();
        engine.drawOneFrame();
        firstPicture += std::chrono::duration<double>(probe.at - start).count();
    }
    // A plain counter is reported as given, so the sum of seconds is turned into a mean in
    // milliseconds here.
    state.counters["first_picture_ms"] =
        benchmark::Counter(firstPicture * 1e3 / static_cast<double>(state.iterations()));
}

void BM_FrameOf10kParts(benchmark::State& state) {
    TriangleParts drawer(10000);
    measureFrames(state, drawer);
}
BENCHMARK(BM_FrameOf10kParts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameOfMillionTrianglesInLists(benchmark::State& state) {
    DisplayListParts drawer(100, 10000);
    measureFrames(state, drawer);
}
BENCHMARK(BM_FrameOfMillionTrianglesInLists)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StopDrawingLatency(benchmark::State& state) {
    BenchEngine engine;
    setUpEngine(engine, 800, 600);
    // 2000 parts of 10000 triangles make 20 million per frame, a long frame for stopDrawing to
    // interrupt.
    DisplayListParts drawer(2000, 10000);
    engine.addFigureDrawers({&drawer});
    engine.setDrawingNumberAtOnce(700);
    for (auto _ : state) {
        state.PauseTiming();
        engine.requestRedraw();
        // Gives the drawing thread time to get into the frame. Request and sleep are untimed, so
        // only stopDrawing is measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        engine.stopDrawing();
    }
}
BENCHMARK(BM_StopDrawingLatency)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Present1920x1080(benchmark::State& state) {
    BenchEngine engine;
    setUpEngine(engine, 1920, 1080);
    engine.drawOneFrame();
    for (auto _ : state) {
        // The time covers handing the call to the drawing thread as well as the present itself.
        engine.runOnDrawingThread([&engine] { engine.present(false); });
    }
}
BENCHMARK(BM_Present1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks<QGuiApplication>(argc, argv);
}
