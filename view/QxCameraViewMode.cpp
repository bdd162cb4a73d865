/*
 * Turns the mouse messages of one view into camera changes, one class for each way of dragging. A
 * press records the pixel and whatever the drag starts from, the moves work from that record or
 * from the step since the last move, and the release ends the drag and gives the mouse capture
 * back. The plain zoom mode differs: its moves draw only a rubber band and the camera changes at
 * the release. Angles and trackball steps go through the control, while boxes, zoom and rubber
 * bands go straight to its host.
 */
#include "view/QxCameraViewMode.h"

#include "geometry/QxCamera.h"
#include "view/QxCameraNavigation.h"
#include "view/QxCameraViewControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::unique_ptr<QxCameraViewMode> QxCameraViewMode::create(int number, QxCameraViewControl& view) {
    switch (number) {
    case 1:
        return std::make_unique<QxCameraViewZoomMode>(view);
    case 2:
        return std::make_unique<QxCameraViewZoomMoveMode>(view);
    case 3:
        return std::make_unique<QxCameraViewMoveRotateMode>(view);
    default:
        return std::make_unique<QxCameraViewRotateMode>(view);
    }
}

// ---- Rotate ----

bool QxCameraViewRotateMode::buttonDown(const QxCameraViewMouseEvent& e) {
    if (!e.isLeft())
        return true;
    startX = e.x();
    startY = e.y();
    view.host().captureMouse();
    dragging = true;
    // The turntable is handed tilt 0 instead of the view's current tilt; the other two angles
    // continue from where the view stands.
    startA = 0.0;
    startB = view.angleB();
    startC = view.angleC();
    return true;
}

bool QxCameraViewRotateMode::mouseMove(const QxCameraViewMouseEvent& e) {
    if (!dragging)
        return true;
    QxCameraViewHost& host = view.host();
    const int setting = host.rotateEyeDirection();
    if (setting == 0) {
        // Each turn is measured as a whole from the press pixel and press angles, which stay
        // untouched, so successive moves do not add up.
        const QxNavigation::ViewAngles angles =
            QxNavigation::turntableTurn({startA, startB, startC}, e.x() - startX, e.y() - startY,
                                        host.clientWidth(), host.clientHeight(), true);
        view.setViewAngles(angles.first, angles.second, angles.third);
        host.repaintNow();
    } else if (setting == 1) {
        const int dx = e.x() - startX;
        const int dy = e.y() - startY;
        // The trackball works in steps: the start pixel follows the mouse so that each stretch of
        // movement counts once. With a setting other than 0 or 1 the drag turns nothing.
        startX = e.x();
        startY = e.y();
        view.trackballStep(dx, dy, true);
    }
    return true;
}

bool QxCameraViewRotateMode::buttonUp(const QxCameraViewMouseEvent& e) {
    if (e.isLeft() && dragging) {
        dragging = false;
        view.host().releaseMouse();
    } else if (e.isOther()) {
        // The menu needs no recorded press, whereas a left release counts only when it ends a
        // drag.
        view.host().showContextMenu(e.x(), e.y());
    }
    return true;
}

// ---- Zoom ----

namespace {
// Moves the view-plane point under (x, y) to the window centre and sets the zoom.
void centreOnPixel(QxCameraViewControl& view, double x, double y, double zoom) {
    QxCameraViewHost& host = view.host();
    double box[6];
    host.getViewBounds(box);
    const int w = std::max(1, host.clientWidth());
    const int h = std::max(1, host.clientHeight());
    // Both points lie on the same view plane, so their difference is the world shift that brings
    // the wanted point to the centre. It must be taken before the box and zoom change, since both
    // pixels have to be read with the same camera.
    const Qx3DPoint shift = view.planePointAt(static_cast<int>(std::lround(x)),
                                              static_cast<int>(std::lround(y)), box) -
                            view.planePointAt(w / 2, h / 2, box);
    QxNavigation::shiftBox(box, shift);
    host.setViewRangeByBox(box);
    // Pan is zeroed because the shifted box already carries the whole offset.
    host.setZoomAndPan(zoom, 0.0, 0.0);
}
} // namespace

// A mode destroyed in mid-drag would otherwise leave its band in the view.
QxCameraViewZoomMode::~QxCameraViewZoomMode() {
    if (band != 0)
        view.host().removeRubberBand(band);
}

// Resetting the handle to 0 lets this run again without removing the same band twice.
void QxCameraViewZoomMode::dropBand() {
    if (band != 0)
        view.host().removeRubberBand(band);
    band = 0;
}

bool QxCameraViewZoomMode::buttonDown(const QxCameraViewMouseEvent& e) {
    startX = e.x();
    startY = e.y();
    if (e.isLeft()) {
        dragging = true;
        view.host().captureMouse();
    }
    return true;
}

bool QxCameraViewZoomMode::mouseMove(const QxCameraViewMouseEvent& e) {
    if (!dragging)
        return true;
    dropBand();
    // The strip repeats its first corner to close the rectangle; the previous band has to go
    // first, as only one handle is kept.
    band = view.host().addRubberBand(
        {{startX, startY}, {e.x(), startY}, {e.x(), e.y()}, {startX, e.y()}, {startX, startY}});
    return true;
}

bool QxCameraViewZoomMode::buttonUp(const QxCameraViewMouseEvent& e) {
    QxCameraViewHost& host = view.host();
    const double zoom = host.camera().expandRatio;
    if (e.isLeft() && dragging) {
        dragging = false;
        dropBand();
        const int dx = std::abs(e.x() - startX);
        const int dy = std::abs(e.y() - startY);
        // A band under 2 pixels in either direction counts as a click, which also keeps zero out
        // of the divisions below.
        if (dx >= 2 && dy >= 2) {
            // The smaller ratio keeps the whole band visible: a 200 by 100 band in an 800 by 600
            // client gives min(4, 6) = 4.
            const double factor =
                std::min(static_cast<double>(std::max(1, host.clientWidth())) / dx,
                         static_cast<double>(std::max(1, host.clientHeight())) / dy);
            centreOnPixel(view, (startX + e.x()) / 2.0, (startY + e.y()) / 2.0, zoom * factor);
        } else {
            centreOnPixel(view, e.x(), e.y(), zoom * 1.5);
        }
        host.releaseMouse();
        host.repaintNow();
    } else if (e.isOther()) {
        // The inverse of the click's factor, so one click of each button restores the zoom, though
        // not the centre.
        centreOnPixel(view, e.x(), e.y(), zoom / 1.5);
        host.repaintNow();
    }
    return true;
}

// Releases no capture, as it is already gone, and leaves the camera as it was.
bool QxCameraViewZoomMode::captureLost() {
    dropBand();
    dragging = false;
    return true;
}

// ---- Zoom and move ----

bool QxCameraViewZoomMoveMode::buttonDown(const QxCameraViewMouseEvent& e) {
    QxCameraViewHost& host = view.host();
    startX = e.x();
    startY = e.y();
    dragging = true;
    host.getViewBounds(startBox);
    otherDrag = e.isOther();
    if (e.isLeft()) {
        startZoom = host.camera().expandRatio;
        // Offset of the pressed point from the window centre, multiplied by the zoom so that
        // dividing by any later zoom gives the offset that pixel then has.
        anchor = (view.planePointAt(e.x(), e.y(), startBox) -
                  view.planePointAt(std::max(1, host.clientWidth()) / 2,
                                    std::max(1, host.clientHeight()) / 2, startBox)) *
                 startZoom;
    }
    host.captureMouse();
    return true;
}

bool QxCameraViewZoomMoveMode::mouseMove(const QxCameraViewMouseEvent& e) {
    if (!dragging)
        return true;
    QxCameraViewHost& host = view.host();
    double box[6];
    // Shifting a fresh copy of the press box keeps the moves from accumulating.
    std::copy(startBox, startBox + 6, box);
    if (otherDrag) {
        QxNavigation::shiftBox(box, view.panShift(startX, startY, e.x(), e.y(), -10.0));
        host.setViewRangeByBox(box);
    } else {
        const double h = std::max(1, host.clientHeight());
        // Dragging down enlarges: 100 pixels in a height of 600 give 1 + 0.5 = 1.5 times the start
        // zoom. Dragging up a third of the height reaches 0, so the lower bound also keeps the
        // division below valid.
        const double zoom =
            std::clamp(startZoom * (1.0 - 3.0 * (startY - e.y()) / h), 0.001, 100000.0);
        // Equals anchor / startZoom - anchor / zoom, which holds the pressed point under its
        // pixel. With start zoom 1, zoom 1.5 and an anchor length of 3 the shift is 1, and the
        // pixel's remaining offset of 2 makes up the 3.
        QxNavigation::shiftBox(box, anchor * ((zoom - startZoom) / (startZoom * zoom)));
        host.setViewRangeByBox(box);
        host.setZoomAndPan(zoom, 0.0, 0.0);
    }
    host.repaintNow();
    return true;
}

bool QxCameraViewZoomMoveMode::buttonUp(const QxCameraViewMouseEvent&) {
    if (dragging) {
        dragging = false;
        otherDrag = false;
        view.host().releaseMouse();
    }
    return true;
}

// ---- Move and rotate ----

bool QxCameraViewMoveRotateMode::buttonDown(const QxCameraViewMouseEvent& e) {
    QxCameraViewHost& host = view.host();
    startX = lastX = e.x();
    startY = lastY = e.y();
    dragging = true;
    otherDrag = e.isOther();
    if (!otherDrag)
        host.getViewBounds(startBox);
    // Must follow the two flags above, because cursor() chooses by them.
    host.setCursor(cursor());
    host.captureMouse();
    return true;
}

bool QxCameraViewMoveRotateMode::mouseMove(const QxCameraViewMouseEvent& e) {
    if (!dragging)
        return true;
    QxCameraViewHost& host = view.host();
    if (otherDrag) {
        const int dx = e.x() - lastX;
        const int dy = e.y() - lastY;
        lastX = e.x();
        lastY = e.y();
        // Steps are taken about world axes here, unlike the rotate mode, which asks for the user
        // system.
        view.trackballStep(dx, dy, false);
        return true;
    }
    double box[6];
    std::copy(startBox, startBox + 6, box);
    QxNavigation::shiftBox(box, view.panShift(startX, startY, e.x(), e.y(), -10.0));
    host.setViewRangeByBox(box);
    host.repaintNow();
    return true;
}

bool QxCameraViewMoveRotateMode::buttonUp(const QxCameraViewMouseEvent& e) {
    // Releasing the button that does not lead the drag leaves it running.
    if (dragging && e.isOther() == otherDrag) {
        dragging = false;
        otherDrag = false;
        view.host().setCursor(cursor());
        view.host().releaseMouse();
    }
    return true;
}

QxCameraViewCursor QxCameraViewMoveRotateMode::cursor() const {
    if (!dragging)
        return QxCameraViewCursor::moveRotate;
    return otherDrag ? QxCameraViewCursor::rotate : QxCameraViewCursor::move;
}
