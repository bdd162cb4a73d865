#pragma once
// Shared pieces of the render procedure's tests: a render state whose stop
// can be set after a number of pause-gate passes, a small document (a box
// mesh, a point sphere, a segment, a metaball, a point light) and a render
// of it into a 64 x 48 image read back top-down as RGB.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "render/engine/QxRenderRun.h"
#include "render/engine/QxRenderState.h"
#include "render/engine/QxPixelInfo.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <atomic>
#include <cstdint>
#include <vector>

inline constexpr int runTestWidth = 64;
inline constexpr int runTestHeight = 48;

class RunTestState : public QxRenderState {
public:
    bool isStopRequested() const override { return stop.load(); }
    void requestStop() override { stop = true; }
    void passPauseGate() override {
        if (++gates == stopAfterGates)
            stop = true;
    }
    void setPrePass(bool) override {}
    void setProgressText(const std::u16string&) override {}

    std::atomic<bool> stop{false};
    std::atomic<int> gates{0};
    // The stop is requested at this pass of the pause gate (never when 0).
    int stopAfterGates = 0;
};

// Two materials (grey, and red for the sphere and the metaball), a box, a
// point sphere, a segment, a metaball and a point light.
inline void runTestFillDocument(CMy3DViewDoc& document) {
    auto* grey = new QxMaterial(u"灰");
    grey->setDiffuse(0x00a0a0a0u);
    grey->setAmbient(0x00a0a0a0u);
    auto* red = new QxMaterial(u"赤");
    red->setDiffuse(0x002020e0u);
    red->setAmbient(0x002020e0u);
    document.getMaterialList().push_back(grey);
    document.getMaterialList().push_back(red);
    auto* box = new QxTriangleMeshFigure();
    box->setShape(makeBoxMesh({-1.6, -0.4, -1.0}, {-0.2, 0.6, 0.2}));
    box->setMaterial(grey);
    document.addFigure(box);
    auto* point = new QxPointFigure({0.9, 0.0, 0.3}, red);
    point->setRadius(0.5f);
    document.addFigure(point);
    auto* segment = new QxLineSegmentFigure(Qx3DSegment({-1.5, -0.6, 0.8}, {1.6, -0.3, 1.1}), grey);
    segment->setRadius(0.12f);
    document.addFigure(segment);
    // Cells fine enough for a ball of this size.
    document.metaballs().setVoxelSizeValue(0.1f);
    auto* ball = new QxMetaBallFigure();
    ball->setShape(new QxMetaBallElement({{0.7, 0.2, -0.9}, 0.7}, {255, 64, 64}, nullptr));
    ball->setMaterial(red);
    document.addFigure(ball);
    ball->addToMetaSurface(&document);
    document.refreshMetaballField();
    auto* light = new QxLightFigure({2.0, -3.0, 3.0}, 0xffffffu, 1.0, kLightPoint);
    document.addFigure(light);
}

inline QxCamera runTestCamera() {
    QxCamera camera;
    camera.setViewportSize(runTestWidth, runTestHeight);
    camera.setViewRangeBySphere({0, 0, 0}, 2.0, true);
    camera.setEyePointAndDirection({0.5, -6.0, 2.0}, {-0.5, 6.0, -2.0}, {0, 0, 1});
    camera.setViewportSize(runTestWidth, runTestHeight);
    return camera;
}

// Test settings: one thread, anti-aliasing off, no edit light.
inline QxRenderSettings runTestSettings() {
    QxRenderSettings settings;
    settings.threadCount = 1;
    settings.antialiasing = false;
    settings.editLight = false;
    settings.backgroundColor = 0x00403020u;
    return settings;
}

struct RunTestResult {
    // Rows top-down, three bytes a pixel, red first.
    std::vector<std::uint8_t> rgb;
    std::vector<QxPixelInfo> records;
    bool stopped = false;
    int rowCount = 0;
};

// Renders the whole image (or rect when it is not empty) with a fixed seed.
inline RunTestResult runTestRender(CMy3DViewDoc& document, const QxRenderSettings& settings,
                                   RunTestState& state, std::uint8_t fill = 7) {
    QxImageBuffer image(runTestWidth, runTestHeight);
    image.fillRect(0, 0, runTestWidth - 1, runTestHeight - 1, fill, fill, fill);
    RunTestResult result;
    result.records.assign(static_cast<std::size_t>(runTestWidth * runTestHeight), QxPixelInfo{});
    std::atomic<std::int64_t> pixels{0}, mark{0};
    std::atomic<int> lastRow{0}, rows{0};
    QxRenderRun run;
    run.document = &document;
    run.settings = settings;
    run.camera = runTestCamera();
    run.state = &state;
    run.image = &image;
    run.records = result.records.data();
    run.right = runTestWidth;
    run.bottom = runTestHeight;
    run.seed = 12345;
    run.pixelsDone = &pixels;
    run.nextPixelMark = &mark;
    run.lastFinishedRow = &lastRow;
    run.rowCount = &rows;
    runRender(run);
    result.stopped = run.stopped;
    result.rowCount = rows.load();
    for (int y = 0; y < runTestHeight; ++y) {
        for (int x = 0; x < runTestWidth; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            image.getPixel(x, runTestHeight - 1 - y, r, g, b);
            result.rgb.push_back(r);
            result.rgb.push_back(g);
            result.rgb.push_back(b);
        }
    }
    return result;
}
