/*
 * Turns mouse drags into camera changes: the left button shifts the view's range, the right one
 * turns the viewing angles. A press records the starting point and captures the mouse, each move
 * computes a new camera state, and the release ends the capture. Panning measures from the press,
 * while rotation measures from the previous move.
 */
#include "view/QxPanRotateHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "view/QxCameraNavigation.h"
#include "view/QxViewCameraEdits.h"

#include <algorithm>

// The callers set panning_ or rotating_ first, so getCursor already answers 147 or 156 when the
// cursor is updated here.
void QxPanRotateHandler::startDrag(QxInteractionView& view) {
    view.updateViewCursor();
    view.captureMouse();
    view.wrapCursor = true;
    view.wrapCountX = 0;
    view.wrapCountY = 0;
}

void QxPanRotateHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press_ = point;
    panning_ = true;
    // The range at the press is the base of each later pan step.
    QxViewCameraEdits::viewBox(view.camera(), startBox_);
    startDrag(view);
}

void QxPanRotateHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press_ = point;
    previous_ = point;
    rotating_ = true;
    startDrag(view);
}

void QxPanRotateHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    // A view without client area counts as one pixel, so that no zero size reaches the steps
    // below.
    const int width = std::max(view.clientWidth(), 1);
    const int height = std::max(view.clientHeight(), 1);
    if (panning_) {
        Qx3DPoint shift;
        if (!QxNavigation::panStep(view.camera(), press_.x, press_.y, point.x, point.y, width,
                                   height, -20.0, shift))
            return;
        // The shift since the press goes onto a fresh copy of the starting box; adding it to the
        // current range would count earlier moves again.
        double box[6];
        std::copy(startBox_, startBox_ + 6, box);
        QxNavigation::shiftBox(box, shift);
        view.changeCamera([&](QxCamera& camera) { QxViewCameraEdits::setRangeByBox(camera, box); });
        view.redrawNow();
        return;
    }
    if (!rotating_)
        return;
    const int dx = point.x - previous_.x;
    const int dy = point.y - previous_.y;
    // Advances even when no turn results, so the next step counts from here: x positions 100, 104
    // and 110 give steps of 4 and 6.
    previous_ = point;
    const QxCamera& camera = view.camera();
    const QxNavigation::ViewAngles current{camera.viewAngle1, camera.viewAngle2, camera.viewAngle3};
    const CMy3DViewDoc* document = viewManager_.document();
    QxNavigation::AxisConversion toViewAxes;
    if (document != nullptr)
        toViewAxes = [document](const Qx3DPoint& v) { return document->worldToUcsVector(v); };
    QxNavigation::ViewAngles turned;
    // The angles go through the view manager, whereas panning changes the camera of this view
    // alone.
    if (QxNavigation::trackballStep(camera, current, dx, dy, width, height, toViewAxes, turned))
        viewManager_.set3DViewAngles(turned.first, turned.second, turned.third, true);
}

void QxPanRotateHandler::stopWrapping(QxInteractionView& view) {
    view.wrapCursor = false;
    if (view.hasMouseCapture())
        view.releaseMouseCapture();
}

void QxPanRotateHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    if (!panning_)
        return;
    panning_ = false;
    stopWrapping(view);
}

void QxPanRotateHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) {
    if (!rotating_)
        return;
    rotating_ = false;
    stopWrapping(view);
}

void QxPanRotateHandler::onCaptureLost(QxInteractionView& view) {
    // Panning ends only with the left button's release.
    rotating_ = false;
    view.wrapCursor = false;
}

void QxPanRotateHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：視点を平行移動します。　右ドラッグ：視点を回転させます。";
}

int QxPanRotateHandler::getCursor() {
    if (panning_)
        return 147;
    return rotating_ ? 156 : 145;
}
