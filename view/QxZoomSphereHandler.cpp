/*
 * Lets the user drag out a sphere and fits the view to it, with one step back to the view before.
 * The press fixes the centre on the point under the mouse and registers the outline drawer, moves
 * update the radius, and the release saves the old viewpoint and then zooms. A right click
 * restores that viewpoint once.
 */
#include "view/QxZoomSphereHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "view/QxCameraNavigation.h"

QxZoomSphereHandler::QxZoomSphereHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager), drawer_(0, &viewManager) {}

// The manager holds a pointer to the drawer, which is a member here, so it must be withdrawn
// before the handler is gone.
QxZoomSphereHandler::~QxZoomSphereHandler() { viewManager_.removeTemporaryDrawer(&drawer_); }

void QxZoomSphereHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    // With no point under the mouse there is no centre, and no drag begins.
    if (!pointUnderMouse(view, point, p))
        return;
    drawer_.setCentre(p);
    drawer_.radius = 0.0;
    viewManager_.addTemporaryDrawer(&drawer_);
    centre_ = p;
    press_ = point;
    dragging_ = true;
    view.captureMouse();
}

void QxZoomSphereHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_)
        return;
    double radius = 0.0;
    // When no radius can be found for this position, the outline keeps its last size.
    if (!QxNavigation::sphereRadiusAt(view.camera(), centre_, point.x, point.y, radius))
        return;
    drawer_.radius = radius;
    viewManager_.redraw(false);
}

void QxZoomSphereHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_)
        return;
    viewManager_.clearTemporaryDrawers();
    dragging_ = false;
    if (view.hasMouseCapture())
        view.releaseMouseCapture();
    double radius = 0.0;
    // A failed radius ends the drag without a zoom, and an earlier saved viewpoint remains
    // available.
    if (!QxNavigation::sphereRadiusAt(view.camera(), centre_, point.x, point.y, radius))
        return;
    // Saved before the range changes below; afterwards the old view could no longer be read from
    // the camera.
    if (QxInteractionView* main = viewManager_.getMainInteractionView())
        saved_.setFromCamera(main->camera());
    if (const CMy3DViewDoc* document = viewManager_.document())
        savedSystem_ = document->getCurrentUserCoordinateSystemIndex();
    savedValid_ = true;
    double box[6];
    QxNavigation::sphereFitBox(centre_, radius, box);
    viewManager_.setViewRangeByBox(box);
    // Zoom 1 without pan leaves the framing to the fitted box alone; an earlier zoom would
    // otherwise be applied on top of it.
    view.changeCamera([](QxCamera& camera) {
        camera.setZoomAndPan(1.0, 0.0, 0.0);
        camera.setViewportSize(camera.viewportWidth, camera.viewportHeight);
    });
    viewManager_.redraw(false);
}

void QxZoomSphereHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (dragging_ || !savedValid_)
        return;
    // Used up by this step, so a second right click does nothing until another sphere zoom has
    // been made.
    savedValid_ = false;
    const std::array<double, 6> box = saved_.getViewBox();
    viewManager_.fitToBox(box.data());
    // The user coordinate system comes back before the angles, because view angles are measured in
    // the current system and would mean another direction in a different one.
    if (CMy3DViewDoc* document = viewManager_.document())
        document->selectUserCoordinateSystem(savedSystem_, false);
    viewManager_.applyViewpointToMainCamera(saved_);
    viewManager_.set3DViewAngles(saved_.viewAngle1, saved_.viewAngle2, saved_.viewAngle3, false);
    viewManager_.redraw(false);
}

// Abandons the drag without zooming; the saved viewpoint is untouched. The flag falls before the
// release, so a nested call returns at once.
void QxZoomSphereHandler::onCaptureLost(QxInteractionView& view) {
    if (!dragging_)
        return;
    dragging_ = false;
    if (view.hasMouseCapture())
        view.releaseMouseCapture();
    // The sphere does not stay in the views after its drag.
    viewManager_.removeTemporaryDrawer(&drawer_);
}

void QxZoomSphereHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：中心点と半径で球を指定し、その球が最大で表示されるように画面を拡大します。"
           u"　右クリック：直前の視点位置に戻ります。";
}
