// The views' part of switching user coordinate systems, and applying eye
// positions to the main view.

#include "view/Qx3DViewManager.h"

#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/QxGLViewEngine.h"

namespace {

// Camera changes go through the engine, which stops the running frame and
// locks its drawing thread out around the change.
template <typename Change> void changeCamera(Qx3DView& view, Change&& change) {
    if (!view.engine)
        return;
    QxCamera camera = *view.engine->getCamera();
    change(camera);
    view.engine->setCamera(camera);
}

} // namespace

void Qx3DViewManager::saveViewToCoordinateSystem(QxUserCoordinateSystem& system) {
    Qx3DView* main = getMainView();
    if (!main || !main->engine)
        return;
    const QxCamera& camera = *main->engine->getCamera();
    system.applyViewState(camera).setFromCamera(camera);
    system.savedViewValid = true;
    const Qx3DTriangle& plane = main->planeParallelToScreen ? main->workingPlane : main->drawingPlane;
    system.setDrawingPlane(plane.getVertex0(), plane.getVertex1(), plane.getVertex2());
}

void Qx3DViewManager::orientViewsToCoordinateSystem(const QxUserCoordinateSystem& system) {
    for (Qx3DView* view : getEditingViews()) {
        if (!view)
            continue;
        changeCamera(*view, [&](QxCamera& c) { c.setOrientation(system.systemToWorld()); });
        view->resetCameraForViewType();
    }
}

void Qx3DViewManager::restoreViewFromCoordinateSystem(QxUserCoordinateSystem& system) {
    Qx3DView* main = getMainView();
    if (!main || !main->engine)
        return;
    const QxViewpoint& saved = system.applyViewState(*main->engine->getCamera());
    applyViewpointToMainCamera(saved);
    main->set3DViewAngles(saved.viewAngle1, saved.viewAngle2, saved.viewAngle3, false);
    // The eye position's box is x max, x min, y max, y min, z max, z min.
    const double* b = saved.box;
    for (Qx3DView* view : getEditingViews())
        if (view && view->engine)
            view->engine->setViewRangeByBox(b[0], b[2], b[4], b[1], b[3], b[5]);
    main->setDrawingPlane(
        Qx3DTriangle(system.drawingPlane[0], system.drawingPlane[1], system.drawingPlane[2]));
}

void Qx3DViewManager::selectCoordinateSystemListEntry(int index) {
    if (tools.ucsList)
        tools.ucsList->selectItem(index);
}

void Qx3DViewManager::applyViewpointToMainCamera(const QxViewpoint& viewpoint) {
    Qx3DView* main = getMainView();
    if (!main)
        return;
    changeCamera(*main, [&](QxCamera& c) { viewpoint.applyToCamera(c); });
}

void Qx3DViewManager::refreshEyePositionList() {
    if (tools.eyePositionList)
        tools.eyePositionList->updateList();
}
