/*
 * Zooms or pans by dragging, computed from the state at the press. Both buttons end in startDrag,
 * which stores the box and takes the capture; the left one first stores the zoom and an anchor.
 * Moves shift a copy of the stored box, and endDrag clears the flags whether the drag finishes or
 * the capture is lost.
 */
#include "view/QxZoomDragHandler.h"

#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "interaction/QxInteractionView.h"
#include "view/QxCameraNavigation.h"
#include "view/QxViewCameraEdits.h"

#include <algorithm>

void QxZoomDragHandler::startDrag(QxMousePoint& point, QxInteractionView& view) {
    press_ = point;
    pressed_ = true;
    QxViewCameraEdits::viewBox(view.camera(), startBox_);
    view.captureMouse();
    // Wrapping lets a drag run on past the screen edge; the counters start from zero for a new
    // drag.
    view.wrapCursor = true;
    view.wrapCountX = 0;
    view.wrapCountY = 0;
}

void QxZoomDragHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    const QxCamera& camera = view.camera();
    startExpand_ = camera.expandRatio;
    double box[6];
    QxViewCameraEdits::viewBox(camera, box);
    const double centreX = view.clientWidth() / 2.0;
    const double centreY = view.clientHeight() / 2.0;
    // Offset from the view centre to the pressed point, multiplied by the starting zoom. It stays
    // zero when the perspective ray misses the plane, and the zoom is then about the centre.
    anchor_ = Qx3DPoint(0, 0, 0);
    if (camera.perspective) {
        const Qx3DPoint gaze((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
        const Qx3DSegment axis = camera.getScreenLine(centreX, centreY);
        Qx3DPoint onPlane;
        // Depth under the pixel is ambiguous in perspective, so the point is taken on the plane
        // through the box centre at right angles to the view axis.
        if (intersectSegmentWithPlane(camera.getScreenLine(point.x, point.y), onPlane, gaze,
                                      axis.getEnd() - axis.getStart()))
            anchor_ = (onPlane - gaze) * startExpand_;
    } else {
        anchor_ = (camera.screenToWorld(point.x, point.y) -
                   camera.screenToWorld(centreX, centreY)) *
                  startExpand_;
    }
    startDrag(point, view);
}

void QxZoomDragHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    panning_ = true;
    startDrag(point, view);
}

void QxZoomDragHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!pressed_)
        return;
    const int width = std::max(view.clientWidth(), 1);
    const int height = std::max(view.clientHeight(), 1);
    double box[6];
    // Work starts from the box at the press, so shifts do not pile up from one move to the next.
    std::copy(startBox_, startBox_ + 6, box);
    if (panning_) {
        Qx3DPoint shift;
        if (!QxNavigation::panStep(view.camera(), press_.x, press_.y, point.x, point.y, width,
                                   height, -20.0, shift))
            return;
        QxNavigation::shiftBox(box, shift);
        view.changeCamera([&](QxCamera& camera) { QxViewCameraEdits::setRangeByBox(camera, box); });
    } else {
        // Positive upwards. At height 600, dragging 100 pixels down gives the factor 1 + 0.5 =
        // 1.5; 200 pixels up gives 0, which the clamp raises to 0.001 and so keeps the divisor
        // below from vanishing.
        const double d = press_.y - point.y;
        const double zoom =
            std::clamp((1.0 - 3.0 * d / height) * startExpand_, 0.001, 100000.0);
        // Equals 1 / startExpand_ - 1 / zoom and holds the pressed point still on screen. Going
        // from zoom 2 to 4 with an offset of 10, the anchor is 20, s is 0.25 and the shift 5; the
        // remaining 5 at zoom 4 covers the same screen distance as 10 at zoom 2.
        const double s = (zoom - startExpand_) / (zoom * startExpand_);
        QxNavigation::shiftBox(box, anchor_ * s);
        view.changeCamera([&](QxCamera& camera) {
            QxViewCameraEdits::setRangeByBox(camera, box);
            camera.setZoomAndPan(zoom, 0.0, 0.0);
            camera.setViewportSize(camera.viewportWidth, camera.viewportHeight);
        });
    }
    view.redrawNow();
}

void QxZoomDragHandler::endDrag(QxInteractionView& view) {
    if (!pressed_)
        return;
    // Cleared before the release, since losing the capture leads back here through onCaptureLost
    // and the second call must return at once.
    pressed_ = false;
    panning_ = false;
    view.wrapCursor = false;
    if (view.hasMouseCapture())
        view.releaseMouseCapture();
}

void QxZoomDragHandler::onCaptureLost(QxInteractionView& view) { endDrag(view); }

void QxZoomDragHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：画面を拡大・縮小します。　右ドラッグ：視点を平行移動します。";
}
