// Picking latency through GL_SELECT (software in Mesa) for 10^3 to 10^5 figure
// parts, against CPU ray picking on Embree when it is available, and the cost
// of capturing a frame. Run under xvfb-run.
#include "bench/bench_qt_main.h"
#include "figures/core/QxDrawer.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "view/QxGLViewEngine.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

// Part i is a small square of a grid in the y-z plane at x = 0, facing the
// viewer at view angles 0.
struct GridQuad {
    // Lower and upper edges, with y0 < y1 and z0 < z1.
    double y0, y1, z0, z1;
};

std::vector<GridQuad> gridQuads(int count) {
    // Rounding up gives every square a cell, and the last row may stay partly empty: 1000 squares
    // give side 32 and cell 0.0625, with 8 squares in row 31. A count of 0 returns an empty list,
    // since the loop never runs.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double cell = 2.0 / side;
    std::vector<GridQuad> quads;
    quads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double y = -1.0 + (i % side) * cell;
        const double z = -1.0 + (i / side) * cell;
        // Each square fills 0.8 of its cell both ways, so neighbours never touch and a pixel can
        // fall into a gap.
        quads.push_back({y, y + 0.8 * cell, z, z + 0.8 * cell});
    }
    return quads;
}

class GridDrawer : public QxDrawer {
public:
    explicit GridDrawer(int count) : QxDrawer(1), quads(gridQuads(count)) {}
    // The part number is the index into quads, so drawPart expects 0 <= part < getPartCount().
    int getPartCount() const override { return static_cast<int>(quads.size()); }
    void drawPart(int&, int part, bool, bool, bool, QxGLEngine&) override {
        const GridQuad& q = quads[static_cast<std::size_t>(part)];
        glBegin(GL_QUADS);
        // The corners run counter-clockwise as seen from +x.
        glVertex3d(0.0, q.y0, q.z0);
        glVertex3d(0.0, q.y1, q.z0);
        glVertex3d(0.0, q.y1, q.z1);
        glVertex3d(0.0, q.y0, q.z1);
        glEnd();
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = 0.0;
        minX = 0.0;
        maxY = maxZ = 1.0;
        minY = minZ = -1.0;
    }
    std::vector<GridQuad> quads;
};

struct PickScene {
    explicit PickScene(int count, int width = 800, int height = 600) : drawer(count) {
        // On failure the constructor stops with ok false and the scene left unset, so users must
        // test ok before they touch the engine.
        ok = engine.initialise(false);
        if (!ok) {
            return;
        }
        engine.resize(width, height);
        engine.setViewAngles(0.0, 0.0, 0.0);
        engine.setDefaultViewRange(false);
        engine.setViewRangeByBox(1.0, 1.0, 1.0, -1.0, -1.0, -1.0);
        engine.addFigureDrawers({&drawer});
        std::vector<std::pair<std::int32_t, std::int32_t>> parts;
        for (int p = 0; p < count; ++p) {
            // There is one drawer, so the first number is 0 throughout and the second runs over
            // its parts.
            parts.emplace_back(0, p);
        }
        engine.setFigureParts(parts);
    }
    // Declared before the engine, which is given a pointer to it: members are destroyed in reverse
    // order, so the drawer outlives the engine.
    GridDrawer drawer;
    QxGLViewEngine engine;
    bool ok = false;
};

void BM_PickFigures(benchmark::State& state) {
    PickScene scene(static_cast<int>(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    double px = 0.0;
    double py = 0.0;
    // The target has to lie inside a square, not in a gap, for each grid size. At 1000 parts the
    // square from 0 to 0.05 holds 0.01; at 100000 the side is 317 and the square from about 0.0095
    // to 0.0145 holds it.
    scene.engine.getCamera()->worldToScreen(Qx3DPoint(0.0, 0.01, 0.01), px, py);
    std::vector<std::int32_t> names;
    for (auto _ : state) {
        // clear keeps the capacity, so later picks can reuse the memory.
        names.clear();
        benchmark::DoNotOptimize(scene.engine.pickFigures(names, 3, 3, true, static_cast<int>(px),
                                                          static_cast<int>(py)));
    }
    // Counts the parts of the scene, not the hits, so the rate reads as parts per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PickFigures)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KM_BENCH_WITH_EMBREE
// The same grid as triangles, picked by one ray along the pixel's screen line.
void BM_PickEmbreeRay(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<GridQuad> quads = gridQuads(count);
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene rtcScene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Embree allocates and owns both buffers; the pointers are only for filling them before the
    // commit. Squares share no corners, so each takes 4 vertices and 2 triangles.
    auto* vertices = static_cast<float*>(
        rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                3 * sizeof(float), 4 * quads.size()));
    auto* indices = static_cast<unsigned*>(
        rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                3 * sizeof(unsigned), 2 * quads.size()));
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const GridQuad& q = quads[i];
        const float corners[4][3] = {{0.0f, float(q.y0), float(q.z0)},
                                     {0.0f, float(q.y1), float(q.z0)},
                                     {0.0f, float(q.y1), float(q.z1)},
                                     {0.0f, float(q.y0), float(q.z1)}};
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 3; ++k) {
                // Twelve floats per square, three per corner: square 2, corner 1, z goes to 24 + 3
                // + 2 = 29.
                vertices[12 * i + 3 * c + k] = corners[c][k];
            }
        }
        const auto base = static_cast<unsigned>(4 * i);
        // Both triangles share the diagonal from corner 0 to corner 2; square 2 has base 8 and
        // gives 8, 9, 10 and 8, 10, 11.
        const unsigned tris[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        for (int k = 0; k < 6; ++k) {
            indices[6 * i + k] = tris[k];
        }
    }
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(rtcScene, geometry);
    // The scene keeps its own reference after the attach, so this one can go. Committing the scene
    // builds the search structure, which stays outside the timing.
    rtcReleaseGeometry(geometry);
    rtcCommitScene(rtcScene);

    QxCamera camera;
    camera.setViewportSize(800, 600);
    // The square root of 3 is the distance from the centre to a corner of the box of half-width 1
    // that PickScene sets as its view range.
    camera.setViewRangeBySphere(Qx3DPoint(), std::sqrt(3.0), true);
    double px = 0.0;
    double py = 0.0;
    camera.worldToScreen(Qx3DPoint(0.0, 0.01, 0.01), px, py);
    const auto castRay = [&] {
        const Qx3DSegment line = camera.getScreenLine(px, py);
        const Qx3DPoint& from = line.getStart();
        const Qx3DPoint& to = line.getEnd();
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit hit{};
        hit.ray.org_x = float(from.x);
        hit.ray.org_y = float(from.y);
        hit.ray.org_z = float(from.z);
        // The direction is the whole segment, not a unit vector, so tnear 0 and tfar 1 limit the
        // ray to the stretch between the two ends.
        hit.ray.dir_x = float(to.x - from.x);
        hit.ray.dir_y = float(to.y - from.y);
        hit.ray.dir_z = float(to.z - from.z);
        hit.ray.tnear = 0.0f;
        hit.ray.tfar = 1.0f;
        hit.ray.mask = 0xFFFFFFFFu;
        // Embree writes the hit only when it finds one, so the field must start as invalid for the
        // test below to tell a miss.
        hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(rtcScene, &context, &hit);
        return hit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
    };
    // After SkipWithError the timed loop runs no iterations, so control still reaches the releases
    // at the end.
    if (!castRay()) {
        state.SkipWithError("the ray misses the grid");
    }
    for (auto _ : state) {
        // Each iteration also computes the screen line, so the time is that of a whole pick and
        // not of rtcIntersect1 alone.
        benchmark::DoNotOptimize(castRay());
    }
    rtcReleaseScene(rtcScene);
    rtcReleaseDevice(device);
}
BENCHMARK(BM_PickEmbreeRay)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
#endif

// A synchronous frame of a 10^4-part grid read out into an image.
void BM_CaptureImage(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    PickScene scene(10000, width, height);
    if (!scene.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    QxImageBuffer image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.engine.captureImage(image));
    }
    // Read after the loop because captureImage fills the image. The stride counts whole rows in
    // bytes, including any padding.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.stride()) *
                            height);
}
BENCHMARK(BM_CaptureImage)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// The variable must be set before OpenGL is loaded, so it precedes the Qt start. The last argument
// 0 keeps a value the user has already set.
int main(int argc, char** argv) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    return runQtBenchmarks<QGuiApplication>(argc, argv);
}
