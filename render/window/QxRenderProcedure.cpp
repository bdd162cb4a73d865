// The render procedure of the render window: gathers the camera, the scene
// box, the views' options and the window's buffers and progress counters,
// then runs the render (QxRenderRun.cpp) on the controller thread.

#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "geometry/QxCamera.h"
#include "render/engine/QxRenderRun.h"
#include "render/window/QxRenderViewSource.h"
#include "render/window/QxRenderWnd.h"

#include <chrono>

namespace {

// The camera of the render by the settings' camera source: 1 the camera
// frame of the view index, 2 the named eye position, otherwise (and when
// neither is found) the main view's camera. Null without views.
const QxCamera* procedureCamera(const QxRenderSettings& settings, CMy3DViewDoc* document,
                                QxRenderViewSource* views, QxCamera& eyeCamera) {
    if (views == nullptr)
        return nullptr;
    if (settings.cameraSource == 1 && settings.cameraViewIndex >= 0 &&
        settings.cameraViewIndex < views->cameraFrameCount()) {
        if (const QxCamera* frame = views->cameraFrameCamera(settings.cameraViewIndex))
            return frame;
    }
    if (settings.cameraSource == 2 && document != nullptr) {
        for (const auto& eye : document->getEyePositions()) {
            if (eye != nullptr && eye->name == settings.cameraEyePosition) {
                int width = 1, height = 1;
                views->clientSize(width, height);
                eyeCamera.setViewportSize(width, height);
                eye->applyToCamera(eyeCamera);
                return &eyeCamera;
            }
        }
    }
    return views->mainCamera();
}

} // namespace

void QxRenderWnd::render() {
    stopRequested.store(false);
    if (document_ == nullptr || renderRect.isEmpty())
        return;
    QxCamera eyeCamera;
    const QxCamera* camera = procedureCamera(settings_, document_, views_, eyeCamera);
    QxRenderRun run;
    if (camera != nullptr) {
        run.camera = *camera;
    } else {
        // No views: a default camera whose viewport is the image.
        run.camera.setViewportSize(imageWidth(), imageHeight());
    }
    run.document = document_;
    run.settings = settings_;
    run.state = this;
    run.image = &colorImage_;
    run.records = pixelInfos_.get();
    run.left = renderRect.left;
    run.top = renderRect.top;
    run.right = renderRect.right;
    run.bottom = renderRect.bottom;
    run.boxValid = getSceneBounds(run.boxMax, run.boxMin);
    if (views_ != nullptr) {
        run.views = views_->figureViews();
        run.sectionPlaneOn = views_->getSectionPlane(run.sectionPlane);
        run.editLightDirection = views_->editLightDirection();
        run.fitBackgroundImage = views_->isBackgroundImageFitted();
        run.interpolateBackgroundImage = views_->isBackgroundImageInterpolated();
    }
    run.seed = fixedRenderSeed.value_or(static_cast<std::uint32_t>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    run.pixelsDone = &pixelsDone;
    run.nextPixelMark = &nextPixelMark;
    run.lastFinishedRow = &lastFinishedRow;
    run.rowCount = &rowCount;
    run.imageLock = &imageWriteLock_;
    run.startProgressTimer = [this] { startProgressTimer(); };
    run.stopProgressTimer = [this] { stopProgressTimer(); };

    const std::array<Qx3DSegment, 4> corners = {
        run.camera.getScreenLine(0, 0), run.camera.getScreenLine(run.camera.viewportWidth, 0),
        run.camera.getScreenLine(0, run.camera.viewportHeight),
        run.camera.getScreenLine(run.camera.viewportWidth, run.camera.viewportHeight)};
    for (std::size_t k = 0; k < 4; ++k)
        cornerRays[k] = corners[k];
    inverseViewportWidth = 1.0 / run.camera.viewportWidth;
    inverseViewportHeight = 1.0 / run.camera.viewportHeight;
    cameraUsed = &run.camera;
    runRender(run);
    cameraUsed = nullptr;
    invalidateImageView();
}
