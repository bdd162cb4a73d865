// View-wide display settings: each setter reaches every editing view's engine
// and, where the setting is shared, every camera window's. Also the main
// view's angles, editing light, capture and texture services.
#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrameView.h"
#include "view/Qx3DViewManagerEngineAccess.h"

#include <GL/gl.h>

#include <cmath>

#ifndef GL_BGRA
// Some platforms' gl.h stops at OpenGL 1.1, which lacks this pixel format; the value is the
// standard one.
#define GL_BGRA 0x80E1
#endif

namespace {

// Calls f with the engine of every editing view that has one.
template <class F>
void forEachEngine(const std::vector<std::unique_ptr<Qx3DView>>& views, F&& f) {
    // A null entry or a view without an engine is passed over, and nothing here stores the value
    // for such a view to pick up later.
    for (const auto& view : views)
        if (view != nullptr && view->engine != nullptr)
            f(*view->engine);
}

// Calls f with every editing view's engine, then every camera window's.
template <class F> void forEachViewAndCameraEngine(const Qx3DViewManager& manager, F&& f) {
    forEachEngine(manager.viewList, f);
    // cameraViews has already left out null frames and each one hands out its engine by reference,
    // so no null test is needed here.
    for (QxCameraFrameView* camera : manager.cameraViews())
        f(camera->engine());
}

// The engine's third display colour, which no setting changes.
constexpr std::uint32_t thirdDisplayColour = 0x969696;

// Brings an angle whose magnitude exceeds 180 degrees into -180 … 180.
double wrapViewAngle(double a) {
    // Shifting by 180 before fmod and back after it keeps the direction: 270 gives fmod(450, 360)
    // = 90, then -90. 540 gives 0, then -180.
    if (a > 180.0) {
        return std::fmod(a + 180.0, 360.0) - 180.0;
    }
    // fmod keeps the sign of its first argument, so this side mirrors the other: -270 gives
    // fmod(-450, -360) = -90, then 90.
    if (a < -180.0) {
        return std::fmod(a - 180.0, -360.0) + 180.0;
    }
    // Exactly 180 and -180 both come through unchanged, so the same direction can have two values.
    return a;
}

} // namespace

// Only the manager's flag changes: no engine is told and no redraw is asked for.
void Qx3DViewManager::setTextureDrawing(bool on) {
    textureDrawing = on;
}

// Keeps the choice in the manager and hands it to each editing view, with one exception: passing
// false does not reach a main view whose clipMode is not 0.
void Qx3DViewManager::setDrawAllAtOnce(bool on) {
    drawAllAtOnce = on;
    Qx3DView* mainView = getMainView();
    for (const auto& view : viewList) {
        if (view == nullptr) {
            continue;
        }
        // The main view clipping at its drawing plane always draws on the
        // user-interface thread.
        view->drawDirectly = (view.get() == mainView && view->clipMode != 0) ? true : on;
    }
}

void Qx3DViewManager::setTransparencyDrawing(bool on) {
    for (const auto& view : viewList) {
        if (view == nullptr) {
            continue;
        }
        // The view's own flag is set even when it has no engine yet; the engine's opacity follows
        // only where one exists.
        view->transparencyShown = on;
        if (view->engine != nullptr) {
            view->engine->setOpacityEnabled(on);
        }
    }
    for (QxCameraFrameView* camera : cameraViews())
        camera->engine().setOpacityEnabled(on);
    // The document is marked after the engines have the new value; without a document the engines
    // still change.
    if (doc != nullptr) {
        doc->setSceneChanged();
    }
}

// One way only: this turns the selection display on, and nothing here turns it off.
void Qx3DViewManager::showSelectionInAllViews() {
    forEachEngine(viewList, [&](QxGLViewEngine& engine) { engine.setShowSelection(true); });
}

void Qx3DViewManager::setDrawBackFaces(bool on) {
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& engine) { engine.setDrawBackFaces(on); });
}

// The manager holds no copy of this state. The main view's engine answers for all views through
// its single-pass flag, the one setWireFrameDrawing sets; without a main view or engine the answer
// is false.
bool Qx3DViewManager::isWireFrameDrawing() const {
    Qx3DView* mainView = const_cast<Qx3DViewManager*>(this)->getMainView();
    return mainView != nullptr && mainView->engine != nullptr && mainView->engine->isSinglePass();
}

void Qx3DViewManager::setWireFrameDrawing(bool on) {
    // Camera windows keep their own pass mode, and copyCameraDisplaySettings does not carry this
    // one over either.
    forEachEngine(viewList, [&](QxGLViewEngine& engine) { engine.setSinglePass(on); });
}

void Qx3DViewManager::setFigureDirectionDrawing(bool on) {
    forEachEngine(viewList, [&](QxGLViewEngine& engine) { engine.setDrawFigureDirection(on); });
}

void Qx3DViewManager::updateBackgroundImage() {
    if (doc == nullptr) {
        return;
    }
    forEachEngine(viewList, [&](QxGLViewEngine& engine) {
        // Smoothing applies from the next image set.
        engine.setBackgroundSmooth(doc->backgroundInterpolation);
        // The engine gets a bare pointer while the document keeps its owning one. A null picture
        // is passed on too.
        engine.setBackgroundImage(doc->backgroundImage.get());
        // Turns the picture on whatever setBackgroundImageDrawing last said, so a caller that
        // wants it hidden has to call that afterwards.
        engine.setBackgroundImageShown(true);
        engine.setBackgroundStretch(doc->backgroundStretch);
    });
}

void Qx3DViewManager::setBackgroundImageDrawing(bool on) {
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& engine) { engine.setBackgroundImageShown(on); });
}

void Qx3DViewManager::setBackgroundImageFit(bool on) {
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& engine) { engine.setBackgroundStretch(on); });
}

void Qx3DViewManager::updateSkySphereImage() {
    if (doc == nullptr) {
        return;
    }
    forEachEngine(viewList, [&](QxGLViewEngine& engine) {
        // Set ahead of the picture, in the same order as the background image's smoothing.
        engine.setSkySmooth(doc->skySphereInterpolated);
        engine.setSkySphereImage(doc->skySphereImage.get());
        // Shown with a picture, then as the document says.
        engine.setSkySphereShown(doc->skySphereImage != nullptr);
        // Without a picture the sphere stays hidden even when the document's skySphereShown is
        // true.
        if (doc->skySphereImage != nullptr) {
            engine.setSkySphereShown(doc->skySphereShown);
        }
        // Placement is handed over with or without a picture.
        engine.setSkyPlacement(doc->skySphereStart, doc->skySphereCount);
    });
}

void Qx3DViewManager::setBackgroundColor(float red, float green, float blue) {
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& engine) { engine.setClearColour(red, green, blue); });
}

void Qx3DViewManager::setDrawingNumberAtOnce(int n) {
    // Zero and negative counts are dropped and the engines keep their present number;
    // copyCameraDisplaySettings applies the same lower limit.
    if (n < 1) {
        return;
    }
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& engine) { engine.setDrawingNumberAtOnce(n); });
}

void Qx3DViewManager::setSelectionColor(std::uint32_t rgb) {
    // setDisplayColours takes all three colours at once, so the frame colour is read back from the
    // same engine and survives, even if engines differ.
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& e) { e.setDisplayColours(rgb, e.getFigureFrameColor(), thirdDisplayColour); });
}

void Qx3DViewManager::setPartSelectionColor(std::uint32_t rgb) {
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& e) { e.setPartSelectionColor(rgb); });
}

void Qx3DViewManager::setFigureFrameColor(std::uint32_t rgb) {
    // The counterpart of setSelectionColor: here the selection colour is the one read back and
    // kept.
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& e) { e.setDisplayColours(e.getSelectionColor(), rgb, thirdDisplayColour); });
}

void Qx3DViewManager::setControlPointColor(std::uint32_t rgb) {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            QxGLViewEngine& e = *view->engine;
            // Colour, selected colour and size travel in one call; the two that do not change come
            // from this same engine.
            e.setControlPointColours(rgb, e.getSelectedControlPointColor(),
                                     e.getControlPointSize());
        }
    }
    for (QxCameraFrameView* camera : cameraViews()) {
        QxGLViewEngine& e = camera->engine();
        e.setControlPointColours(rgb, e.getSelectedControlPointColor(), e.getControlPointSize());
    }
}

void Qx3DViewManager::resetSelectedControlPointColor() {
    // This is yellow with red in the lowest byte: red 255, green 255, blue 0. Read as RRGGBB the
    // same number would be cyan.
    constexpr std::uint32_t yellow = 0x00FFFF;
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& e) { e.setControlPointColours(e.getControlPointColor(), yellow, e.getControlPointSize()); });
}

void Qx3DViewManager::setControlPointSize(unsigned int size) {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            QxGLViewEngine& e = *view->engine;
            e.setControlPointColours(e.getControlPointColor(), e.getSelectedControlPointColor(),
                                     static_cast<float>(size));
        }
    }
    for (QxCameraFrameView* camera : cameraViews()) {
        QxGLViewEngine& e = camera->engine();
        // A camera engine already at this size is left alone, whereas the editing views above are
        // set every time.
        if (e.getControlPointSize() != static_cast<float>(size))
            e.setControlPointColours(e.getControlPointColor(), e.getSelectedControlPointColor(),
                                     static_cast<float>(size));
    }
}

void Qx3DViewManager::invalidateTexture(QxTexture* texture) {
    // The engines are told first, the textureInvalidated callback last, and only if one is set.
    forEachViewAndCameraEngine(*this, [&](QxGLViewEngine& engine) { engine.invalidateTexture(texture); });
    if (textureInvalidated)
        textureInvalidated(texture);
}

// Replaces a rectangle of an uploaded texture in place, engine by engine, and returns false if any
// engine with a context did not take it. One failure does not stop the others from being updated.
// With skip set nothing is uploaded, but the engines are still visited and their bound texture
// forgotten; the result is then false.
bool Qx3DViewManager::updateTextureRegion(QxTexture* texture, int x, int y, int width, int height,
                                          const std::uint8_t* pixels, bool skip) {
    // Every editing view, then every visible camera window.
    std::vector<QxGLViewEngine*> engines;
    // Collected by hand instead of through forEachViewAndCameraEngine, because hidden camera
    // windows are left out here.
    for (const auto& view : viewList)
        if (view != nullptr && view->engine != nullptr)
            engines.push_back(view->engine.get());
    for (QxCameraFrameView* camera : cameraViews(true))
        engines.push_back(&camera->engine());
    // Starts from the arguments and can only turn false later. With no engine to visit, valid
    // arguments therefore give true.
    bool everyViewTookIt = !skip && texture != nullptr && pixels != nullptr;
    for (QxGLViewEngine* target : engines) {
        // An engine without a context is skipped and does not count as a failure.
        if (!target->hasContext()) {
            continue;
        }
        QxGLViewEngine& engine = *target;
        // Drawing is stopped before the lock is taken, the order changeCameraDisplay also uses;
        // the lock is then held across all the GL calls.
        engine.stopDrawing();
        engine.lockDrawing();
        // GL calls need a current context, so the whole exchange runs inside this call.
        const bool ran = QxGLViewEngineAccess::runWithContext(engine, [&] {
            if (!skip && texture != nullptr) {
                // Bound first, because the size queries and the upload below act on whatever
                // texture is currently bound.
                engine.bindTextureImage(texture);
            }
            // Zero makes the test below fail if no size is reported, since width and height must
            // be positive and fit inside. On a level 256 wide, x = 200 with width 56 just fits
            // (256); width 57 is refused.
            GLint boundWidth = 0;
            GLint boundHeight = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &boundWidth);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &boundHeight);
            // A picture whose size no longer matches the uploaded level would
            // write outside it: upload only onto the very same size.
            if (!skip && texture != nullptr && pixels != nullptr &&
                engine.getBoundTexture() == texture &&
                texture->getImage().width() == boundWidth &&
                texture->getImage().height() == boundHeight && width > 0 && height > 0 &&
                x >= 0 && y >= 0 && x + width <= boundWidth && y + height <= boundHeight) {
                // The rectangle's rows are read one after another, four bytes a pixel: with GL's
                // default row length, 16 by 8 pixels take 16 * 8 * 4 = 512 bytes.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE,
                                pixels);
                // Back to 4, GL's default, so that later uploads in this context do not inherit
                // the change.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            } else {
                everyViewTookIt = false;
            }
            // Reached after an upload, a refusal and a skip alike.
            QxGLViewEngineAccess::forgetBoundTexture(engine);
        });
        // Having a context is not enough: if the work could not be run with it, this engine did
        // not take the picture.
        if (!ran)
            everyViewTookIt = false;
        // Released before the next engine is touched, so two engines are never locked together
        // here.
        engine.unlockDrawing();
    }
    return everyViewTookIt;
}

int Qx3DViewManager::getMainViewTextureType() const {
    Qx3DView* mainView = const_cast<Qx3DViewManager*>(this)->getMainView();
    // textureKind is read with an atomic load, without the drawing lock; 0 is also the answer when
    // there is no main view.
    return mainView != nullptr ? mainView->textureKind.load() : 0;
}

void Qx3DViewManager::getEditLight(float& angle1, float& angle2, bool& headlight) const {
    Qx3DView* mainView = const_cast<Qx3DViewManager*>(this)->getMainView();
    angle1 = mainView != nullptr ? static_cast<float>(mainView->editLightAngle1) : 0.0f;
    // Without a main view the angles read 0 and -45. The headlight flag comes from the manager and
    // needs no view.
    angle2 = mainView != nullptr ? static_cast<float>(mainView->editLightAngle2) : -45.0f;
    headlight = editHeadlight;
}

void Qx3DViewManager::setEditLight(float angle1, float angle2, bool headlight) {
    // Stored before the main view is looked up, so getEditLight reports it even if the light
    // reaches no view.
    editHeadlight = headlight;
    Qx3DView* mainView = getMainView();
    if (mainView == nullptr) {
        return;
    }
    if (mainView->engine != nullptr) {
        mainView->engine->setHeadlight(headlight);
    }
    // The direction goes to the view itself, so it is set even while the engine is missing.
    mainView->setEditLightDirection(angle1, angle2);
}

QxImageBuffer Qx3DViewManager::captureMainView() {
    QxImageBuffer image;
    Qx3DView* mainView = getMainView();
    if (mainView == nullptr || mainView->engine == nullptr || !mainView->engine->hasContext() ||
        !mainView->engine->captureImage(image)) {
        // A new empty image is returned, so anything a failed capture left in the local one is
        // dropped.
        return QxImageBuffer();
    }
    return image;
}

void Qx3DViewManager::set3DViewAngles(double a1, double a2, double a3, bool redraw) {
    // Wrapped before use so that the main view and the rotation tool get the same numbers: 190
    // reaches both as -170.
    a1 = wrapViewAngle(a1);
    a2 = wrapViewAngle(a2);
    a3 = wrapViewAngle(a3);
    if (Qx3DView* mainView = getMainView()) {
        mainView->set3DViewAngles(a1, a2, a3, redraw);
    }
    // A hidden tool is not updated; the redraw argument concerns the main view alone.
    if (tools.rotationAngles != nullptr && tools.rotationAngles->isShown()) {
        tools.rotationAngles->setAngles(a1, a2, a3);
    }
    if (tools.viewpoint != nullptr && tools.viewpoint->isShown()) {
        // Given no angles, only a repaint, which is why it comes after the main view has taken the
        // new ones.
        tools.viewpoint->repaintIndicator();
    }
}
