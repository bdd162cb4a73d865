// The environment page's background preview: its size in the preview area,
// the colour scaling, the camera the eye-position page chooses, a
// background plug-in's calls in order, and a degenerate call that leaves
// everything as it was.

#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxPluginCalls.h"
#include "render/window/QxRenderBackgroundPreview.h"
#include "tests/document/document_test_support.h"
#include "tests/render/render_window_fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// What the test plug-in below was called with, in order.
std::string previewPluginCalls;
Qx3DPoint previewPluginFirstDirection;

void previewPluginInit(void*, std::int32_t) { previewPluginCalls += "i"; }
void previewPluginCleanUp(void*, std::int32_t) { previewPluginCalls += "c"; }
void previewPluginColour(QxBackgroundRecord* record) {
    if (previewPluginCalls.back() != 'g') {
        previewPluginCalls += "g";
        previewPluginFirstDirection = Qx3DPoint(record->rayDirection[0], record->rayDirection[1],
                                                record->rayDirection[2]);
    }
    record->color[0] = 0.5f;
}

QxFunctionalBackground previewTestBinding() {
    QxFunctionalBackground binding;
    binding.identifier = u"test.half-red";
    binding.init = reinterpret_cast<QxPluginEntryPoint>(&previewPluginInit);
    binding.cleanUp = reinterpret_cast<QxPluginEntryPoint>(&previewPluginCleanUp);
    binding.getColor = toPluginEntryPoint(&previewPluginColour);
    return binding;
}

class RenderSetupPreviewTest : public DocumentFixture {
protected:
    RenderSetupPreviewTest() {
        views.mainCameraValue.setViewportSize(1000, 1000);
        input.views = &views;
        input.document = document.get();
        input.imageWidth = 640;
        input.imageHeight = 480;
    }

    FakeRenderViewSource views{2};
    QxBackgroundPreviewInput input;
    QxImageBuffer target;
};

TEST_F(RenderSetupPreviewTest, RectangleAndPreviewSize) {
    const QxImageFit fit = fitImageIntoViewport(1000, 1000, 640, 480);
    EXPECT_DOUBLE_EQ(fit.width, 1000.0);
    EXPECT_DOUBLE_EQ(fit.height, 750.0);
    EXPECT_DOUBLE_EQ(fit.y, 125.0);
    int w = 0, h = 0;
    backgroundPreviewSize(102, 82, fit, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 76);
    backgroundPreviewSize(200, 82, fit, w, h);
    EXPECT_EQ(w, 109); // floor(1000 × 82 / 750)
    EXPECT_EQ(h, 80);

    ASSERT_TRUE(renderBackgroundPreview(input, 102, 82, target, {}));
    EXPECT_EQ(target.width(), 100);
    EXPECT_EQ(target.height(), 76);
}

TEST_F(RenderSetupPreviewTest, WhiteBackgroundGives255AndColoursAreDividedBy256) {
    input.backgroundColour = 0xffffffu;
    ASSERT_TRUE(renderBackgroundPreview(input, 40, 40, target, {}));
    std::uint8_t r = 0, g = 0, b = 0;
    target.getPixel(5, 5, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    // (1, 128, 2): trunc(256 × c ÷ 256) keeps each channel in its place.
    input.backgroundColour = 0x02'80'01u;
    ASSERT_TRUE(renderBackgroundPreview(input, 40, 40, target, {}));
    target.getPixel(0, 0, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 2);
}

TEST_F(RenderSetupPreviewTest, PluginCallsInOrderAndChangeTheColour) {
    previewPluginCalls.clear();
    const QxFunctionalBackground binding = previewTestBinding();
    renderSceneContext().pixelAngle = 0.0;
    ASSERT_TRUE(renderBackgroundPreview(input, 30, 30, target, {&binding}));
    EXPECT_EQ(previewPluginCalls, "igc");
    EXPECT_DOUBLE_EQ(renderSceneContext().pixelAngle, 1e-5); // a parallel camera
    std::uint8_t r = 0, g = 0, b = 0;
    target.getPixel(3, 3, r, g, b);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 0);
}

TEST_F(RenderSetupPreviewTest, TheChosenCameraIsUsed) {
    previewPluginCalls.clear();
    const QxFunctionalBackground binding = previewTestBinding();
    // The main view looks along −x; a perspective camera frame looks along +y.
    ASSERT_TRUE(
        views.frameCameras[1].setEyePointAndDirection({0, -5, 0}, {0, 5, 0}, {0, 0, 1}));
    input.eyePositionMode = 1;
    input.cameraFrameIndex = 1;
    ASSERT_TRUE(renderBackgroundPreview(input, 30, 30, target, {&binding}));
    EXPECT_GT(previewPluginFirstDirection.y, 0.5);
    EXPECT_GT(renderSceneContext().pixelAngle, 1e-5);

    // A frame index past the frames and a gone eye position: the main view.
    for (const int mode : {1, 2}) {
        previewPluginCalls.clear();
        input.eyePositionMode = mode;
        input.cameraFrameIndex = 5;
        input.eyePositionName = u"gone";
        ASSERT_TRUE(renderBackgroundPreview(input, 30, 30, target, {&binding}));
        EXPECT_LT(previewPluginFirstDirection.x, -0.5) << mode;
    }
}

TEST_F(RenderSetupPreviewTest, NoViewsLeavesTheImageAndTheAngle) {
    ASSERT_TRUE(target.create(7, 5));
    renderSceneContext().pixelAngle = 0.25;
    input.views = nullptr;
    EXPECT_FALSE(renderBackgroundPreview(input, 30, 30, target, {}));
    EXPECT_EQ(target.width(), 7);
    EXPECT_DOUBLE_EQ(renderSceneContext().pixelAngle, 0.25);
    // A preview area too small for an image keeps the old one.
    input.views = &views;
    EXPECT_TRUE(renderBackgroundPreview(input, 2, 2, target, {}));
    EXPECT_EQ(target.width(), 7);
}

} // namespace
