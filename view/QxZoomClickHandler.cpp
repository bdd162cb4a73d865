/*
 * Zooms by a fixed factor on a click and by a fitted factor on a dragged rectangle. The left press
 * stores the start, moves draw the rubber band, and the release picks target and factor; the right
 * button needs just its two end points. Both buttons end in zoom(), which recentres the view box
 * and multiplies the zoom.
 */
#include "view/QxZoomClickHandler.h"

#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "view/QxCameraNavigation.h"
#include "view/QxViewCameraEdits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void QxZoomClickHandler::zoom(QxInteractionView& view, double targetX, double targetY,
                              double factor) {
    const double width = std::max(view.clientWidth(), 1);
    const double height = std::max(view.clientHeight(), 1);
    // Read before the camera changes, because the turn at the end keeps this first angle and takes
    // the other two from the new direction.
    const double firstAngle = view.camera().viewAngle1;
    bool turned = false;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    view.changeCamera([&](QxCamera& camera) {
        double box[6];
        QxViewCameraEdits::viewBox(camera, box);
        if (camera.perspective) {
            const Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2,
                                   (box[2] + box[5]) / 2);
            Qx3DPoint eye, forward, up;
            camera.getViewAxes(eye, forward, up);
            // Perspective keeps the eye and looks along the ray through the target pixel. The new
            // gaze point lies as far from the eye as the old box centre, so turning does not
            // change the viewing distance.
            const Qx3DSegment line = camera.getScreenLine(targetX, targetY);
            const Qx3DPoint d = (line.getEnd() - line.getStart()).normalized();
            const Qx3DPoint gaze = eye + d * (centre - eye).length();
            // The double cross product gives the part of world z at right angles to the ray, which
            // keeps the picture upright.
            const Qx3DPoint vertical =
                Qx3DPoint::cross(Qx3DPoint::cross(d, Qx3DPoint(0, 0, 1)), d).normalized();
            turned = camera.setEyePointAndDirection(eye, gaze - eye, vertical, a1, a2, a3);
            QxNavigation::shiftBox(box, gaze - centre);
        } else {
            // Parallel projection slides the box by the world distance between the window centre
            // and the target pixel, which brings the target to the centre.
            const Qx3DPoint a = camera.screenToWorld(width / 2, height / 2);
            const Qx3DPoint b = camera.screenToWorld(targetX, targetY);
            QxNavigation::shiftBox(box, b - a);
        }
        QxViewCameraEdits::setRangeByBox(camera, box);
        camera.setZoomAndPan(camera.expandRatio * factor, camera.panX, camera.panY);
        camera.setViewportSize(camera.viewportWidth, camera.viewportHeight);
    });
    if (turned)
        viewManager_.set3DViewAngles(firstAngle, a2, a3, true);
}

void QxZoomClickHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press_ = point;
    pressed_ = true;
    view.captureMouse();
}

void QxZoomClickHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!pressed_)
        return;
    // Clamped so that the band stays within the client area when the captured mouse leaves it.
    const int x = std::clamp(point.x, 0, view.clientWidth());
    const int y = std::clamp(point.y, 0, view.clientHeight());
    band_.showStrip(view, {{press_.x, press_.y}, {x, press_.y}, {x, y}, {press_.x, y},
                           {press_.x, press_.y}});
}

void QxZoomClickHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (!pressed_)
        return;
    band_.remove();
    const int dx = std::abs(point.x - press_.x);
    const int dy = std::abs(point.y - press_.y);
    // Both sides need at least 2 pixels; a smaller movement counts as a click. This also keeps dx
    // and dy from being zero in the divisions below.
    const bool rectangle = dx >= 2 && dy >= 2;
    const double midX = (press_.x + point.x) / 2.0;
    const double midY = (press_.y + point.y) / 2.0;
    double factor = 1.5;
    // The smaller ratio lets the whole rectangle fit: in an 800 x 600 view, 200 x 100 pixels give
    // min(4, 6) = 4.
    if (rectangle)
        factor = std::min(double(view.clientWidth()) / dx, double(view.clientHeight()) / dy);
    const bool perspective = view.camera().perspective;
    if (perspective || rectangle)
        zoom(view, midX, midY, factor);
    else
        zoom(view, point.x, point.y, factor);
    pressed_ = false;
    if (view.hasMouseCapture())
        view.releaseMouseCapture();
    view.redrawNow();
}

void QxZoomClickHandler::onRButtonDown(QxMousePoint& point, QxInteractionView&) {
    rightPress_ = point;
}

void QxZoomClickHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    // The factor 1 / 1.5 undoes one left click's zoom: a ratio of 3 goes to 2, and 1.5 brings it
    // back.
    if (view.camera().perspective)
        zoom(view, (rightPress_.x + point.x) / 2.0, (rightPress_.y + point.y) / 2.0, 1.0 / 1.5);
    else
        zoom(view, point.x, point.y, 1.0 / 1.5);
    view.redrawNow();
}

void QxZoomClickHandler::onCaptureLost(QxInteractionView&) {
    pressed_ = false;
    band_.remove();
}

void QxZoomClickHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：画面を拡大します。　右クリック：画面を縮小します。";
}
