// The render window's procedure with fake views: which camera renders (the
// main view, a camera frame, a named eye position), and settings the render
// limits for itself (no threads, too fine an anti-aliasing).

#include "document/QxViewpoint.h"
#include "render/window/QxRenderWnd.h"
#include "tests/document/document_test_support.h"
#include "tests/render/render_run_support.h"
#include "tests/render/render_window_fakes.h"

#include <gtest/gtest.h>

namespace {

// Drives a real render window with fake views and tells from the corner rays of the last render
// which camera it used. The constructor prepares a small document, two frame cameras and a main
// camera; each test then changes the settings and renders again with the same window, so the
// window has to pick up changes made after its construction.
class RenderProcedureTest : public DocumentFixture {
protected:
    RenderProcedureTest() : views(2), window(settings, document.get(), &views) {
        runTestFillDocument(*document);
        settings.threadCount = 2;
        settings.antialiasing = false;
        window.setImageSize(runTestWidth, runTestHeight, false, false);
        views.mainCameraValue = runTestCamera();
        views.frameCameras[0] = runTestCamera();
        views.frameCameras[1] = runTestCamera();
        // Looks from (3, -5, 1) at the origin. Frame 0 and the main view share one camera, so only
        // this frame can be told apart from the main view.
        views.frameCameras[1].setEyePointAndDirection({3, -5, 1}, {-3, 5, -1}, {0, 0, 1});
        views.frameCameras[1].setViewportSize(runTestWidth, runTestHeight);
        window.fixedRenderSeed = 7;
    }

    // True when the last render's corner rays are those of camera.
    bool renderedFrom(const QxCamera& camera) const {
        // Compares two opposite corners exactly, which works because the same camera values give
        // the same rays.
        return window.cornerRays[0] == camera.getScreenLine(0, 0) &&
               window.cornerRays[3] ==
                   camera.getScreenLine(camera.viewportWidth, camera.viewportHeight);
    }

    void renderAll() {
        window.renderRect = {0, 0, runTestWidth, runTestHeight};
        window.render();
    }

    QxRenderSettings settings;
    // Hides the fixture's own member of the same name. It stands before the window, which takes
    // its address, and so is destroyed after it.
    FakeRenderViewSource views;
    QxRenderWnd window;
};

TEST_F(RenderProcedureTest, SourceOneRendersTheCameraFrameOfItsIndexOrTheMainView) {
    settings.cameraSource = 1;
    settings.cameraViewIndex = 1;
    renderAll();
    EXPECT_TRUE(renderedFrom(views.frameCameras[1]));
    EXPECT_FALSE(renderedFrom(views.mainCameraValue));
    // There are only two frames, so index 5 names none and the main view is used.
    settings.cameraViewIndex = 5;
    renderAll();
    EXPECT_TRUE(renderedFrom(views.mainCameraValue));
}

TEST_F(RenderProcedureTest, SourceTwoRendersTheNamedEyePositionOrTheMainView) {
    QxCamera eye = views.frameCameras[1];
    auto viewpoint = std::make_unique<QxViewpoint>(u"横");
    viewpoint->setFromCamera(eye);
    document->getEyePositions().push_back(std::move(viewpoint));
    views.clientWidth = runTestWidth;
    views.clientHeight = runTestHeight;
    settings.cameraSource = 2;
    // No eye position has this name, so the render falls back to the main view without failing.
    settings.cameraEyePosition = u"ない";
    renderAll();
    EXPECT_TRUE(renderedFrom(views.mainCameraValue));
    settings.cameraEyePosition = u"横";
    renderAll();
    EXPECT_FALSE(renderedFrom(views.mainCameraValue));
    const Qx3DSegment expected = eye.getScreenLine(0, 0);
    // Allows a small tolerance, since the camera went through a viewpoint and back.
    EXPECT_NEAR((window.cornerRays[0].getStart() - expected.getStart()).length(), 0.0, 1e-6);
}

TEST_F(RenderProcedureTest, NoThreadsAndTooFineAntialiasingStillRender) {
    settings.threadCount = 0;
    settings.antialiasing = true;
    settings.antialiasingPrecision = 31;
    window.stopRequested = true; // left from an earlier render
    renderAll();
    EXPECT_FALSE(window.isStopRequested());
    // Two passes over the image height, so even a precision of 31 adds no further passes.
    EXPECT_EQ(window.rowCount.load(), 2 * runTestHeight);
    // Every corner of the first pass, then every pixel of the second.
    EXPECT_EQ(window.pixelsDone.load(),
              static_cast<std::int64_t>(runTestWidth + 1) * (runTestHeight + 1) +
                  static_cast<std::int64_t>(runTestWidth) * runTestHeight);
    // The opposite extreme: far more threads than needed must also finish without a stop.
    settings.threadCount = 1000;
    settings.antialiasingPrecision = 1;
    renderAll();
    EXPECT_FALSE(window.isStopRequested());
}

} // namespace
