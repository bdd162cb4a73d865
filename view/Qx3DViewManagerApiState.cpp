// The display state the extension interface reads and sets, over the
// display settings and the main view.

#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "view/Qx3DView.h"
#include "view/QxGLViewEngine.h"

// Passes display state between callers and the main view or the shared setters. Getters fetch the
// main view and fall back to a neutral value (false, 0 or black) when there is none, while most
// setters then do nothing. A setter changes its state first and asks for the redraw last, except
// the wire frame one, which leaves redrawing to its caller. Background colour and the grid go
// further than the main view.
void Qx3DViewManager::setAxisVisible(bool visible) {
    showAxes = visible;
    markDisplayChangedAndRedraw();
}

void Qx3DViewManager::getViewBackgroundColour(float rgb[3]) const {
    // Written before the checks, so the caller gets black, never stale values, when there is no
    // main view or engine.
    rgb[0] = rgb[1] = rgb[2] = 0.0f;
    Qx3DView* main = const_cast<Qx3DViewManager*>(this)->getMainView();
    if (main == nullptr || main->engine == nullptr)
        return;
    const float* colour = main->engine->getClearColour();
    for (int i = 0; i < 3; ++i)
        rgb[i] = colour[i];
}

void Qx3DViewManager::setViewBackgroundColour(float red, float green, float blue) {
    setBackgroundColor(red, green, blue);
    redraw(false);
}

void Qx3DViewManager::setFaceWireFrame(bool on) {
    // The engines' drawing mode changes only after this wait; setWireFrameDrawing itself neither
    // waits nor locks.
    waitForDrawingThreads();
    setWireFrameDrawing(on);
}

bool Qx3DViewManager::isRenderingAreaShown() const {
    Qx3DView* main = const_cast<Qx3DViewManager*>(this)->getMainView();
    return main != nullptr && main->showRenderFrame;
}

void Qx3DViewManager::setRenderingAreaShown(bool shown) {
    Qx3DView* main = getMainView();
    if (main == nullptr)
        return;
    main->showRenderFrame = shown;
    main->redrawNow();
}

bool Qx3DViewManager::setMainViewPerspective(bool on, double angleDegrees) {
    Qx3DView* main = getMainView();
    // False tells the caller that nothing was changed, for lack of a main view or its engine.
    if (main == nullptr || main->engine == nullptr)
        return false;
    main->setPerspectiveOn(angleDegrees);
    main->setPerspective(on, angleDegrees);
    main->redrawNow();
    return true;
}

void Qx3DViewManager::repaintMainView() {
    if (Qx3DView* main = getMainView())
        main->redrawNow();
}

void Qx3DViewManager::setMainViewDrawingPlaneShown(bool shown) {
    if (Qx3DView* main = getMainView()) {
        main->setDrawingPlaneShown(shown);
        main->redrawNow();
    }
}

double Qx3DViewManager::getMainViewGridSpacing() const {
    const Qx3DView* main = const_cast<Qx3DViewManager*>(this)->getMainView();
    return main != nullptr ? main->getGridSpacing() : 0.0;
}

int Qx3DViewManager::getMainViewGridLineCount() const {
    const Qx3DView* main = const_cast<Qx3DViewManager*>(this)->getMainView();
    return main != nullptr ? main->getGridLineCount() : 0;
}

void Qx3DViewManager::setEveryViewGrid(double spacing, int lineCount) {
    // Covers the editing views only; each is redrawn as soon as its own grid is set.
    for (const auto& view : viewList) {
        if (view == nullptr)
            continue;
        view->setGrid(spacing, lineCount);
        view->redrawNow();
    }
}

int Qx3DViewManager::getMainViewClipMode() const {
    const Qx3DView* main = const_cast<Qx3DViewManager*>(this)->getMainView();
    return main != nullptr ? main->clipMode : 0;
}

void Qx3DViewManager::setMainViewClipMode(int mode) {
    Qx3DView* main = getMainView();
    // Setting the mode already in force is a no-op: drawDirectly stays as it is and nothing is
    // redrawn.
    if (main == nullptr || main->clipMode == mode)
        return;
    // Clipped drawing goes straight to the view, as the menu's toggles do.
    if (mode == 0) {
        Qx3DView* first = viewList.empty() ? nullptr : viewList.front().get();
        main->drawDirectly = first != nullptr ? first->drawDirectly : main->drawDirectly;
    } else {
        // setDrawAllAtOnce keeps this true for the main view as long as clipMode is not 0.
        main->drawDirectly = true;
    }
    main->clipMode = mode;
    main->redrawNow();
}
