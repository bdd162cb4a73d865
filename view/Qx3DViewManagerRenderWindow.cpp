// The view manager's side of the render window: it keeps the window (and
// the core's pointer, which the exported interface and the size writers
// use) and answers what a render takes from the editing views.

#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "render/window/QxRenderWnd.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrameView.h"
#include "view/QxGLViewEngine.h"

void Qx3DViewManager::setRenderWindow(QxRenderWnd* core, std::unique_ptr<QWidget> window,
                                      QxRenderWindow* windowInterface) {
    renderWindowOwner = std::move(window);
    renderWnd = core;
    tools.render = windowInterface;
}

void Qx3DViewManager::releaseRenderWindow() {
    renderWnd = nullptr;
    tools.render = nullptr;
    // The window is going on its own (its parent deletes it): not twice.
    (void)renderWindowOwner.release();
}

void Qx3DViewManager::setRenderImageSize(int width, int height) {
    if (renderWnd != nullptr)
        renderWnd->setImageSize(width, height, false, false);
    else
        renderSettingsValue.setImageSize(width, height, false);
}

void Qx3DViewManager::holdRenderImage() noexcept {
    if (renderWnd != nullptr)
        renderWnd->holdImage();
}

void Qx3DViewManager::restoreRenderImage() noexcept {
    if (renderWnd != nullptr)
        renderWnd->restoreHeldImage();
}

void Qx3DViewManager::releaseRenderImage() noexcept {
    if (renderWnd != nullptr)
        renderWnd->releaseHeldImage();
}

QxCamera* Qx3DViewManager::mainCamera() {
    Qx3DView* main = getMainView();
    if (main == nullptr || main->engine == nullptr)
        return nullptr;
    return &main->camera();
}

int Qx3DViewManager::cameraFrameCount() const {
    return static_cast<int>(cameraViews().size());
}

QxCamera* Qx3DViewManager::cameraFrameCamera(int index) {
    const std::vector<QxCameraFrameView*> frames = cameraViews();
    if (index < 0 || index >= static_cast<int>(frames.size()))
        return nullptr;
    // The render only reads the camera.
    return const_cast<QxCamera*>(&frames[static_cast<std::size_t>(index)]->camera());
}

void Qx3DViewManager::clientSize(int& width, int& height) const {
    width = this->width();
    height = this->height();
}

bool Qx3DViewManager::getSectionPlane(double plane[4]) const {
    const Qx3DView* main = const_cast<Qx3DViewManager*>(this)->getMainView();
    return main != nullptr && main->getClipPlane(plane);
}

Qx3DPoint Qx3DViewManager::editLightDirection() const {
    const Qx3DView* main = const_cast<Qx3DViewManager*>(this)->getMainView();
    if (main == nullptr || main->engine == nullptr)
        return Qx3DPoint(1, 0, 0);
    return main->getEditLightDirection();
}

bool Qx3DViewManager::isBackgroundImageFitted() const {
    const Qx3DView* main = const_cast<Qx3DViewManager*>(this)->getMainView();
    return main != nullptr && main->engine != nullptr && main->engine->isBackgroundStretch();
}

bool Qx3DViewManager::isBackgroundImageInterpolated() const {
    return doc != nullptr && doc->backgroundInterpolation;
}
