/*
 * Collects three clicks, derives a rotation from them and lets the form carry it out when the
 * handler is destroyed. pickState_ says which point comes next and so how many entries of points_
 * are valid for the rubber band. The third click fills the form, places both arrows and returns
 * the state to 0, so another triple can replace the values.
 */
#include "operations/QxRotateByThreePointsHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxPointMarkerDrawer.h"

#include <algorithm>
#include <cmath>

QxRotateByThreePointsHandler::QxRotateByThreePointsHandler(QxViewManagerServices& views)
    : QxPickedMotionHandler(views), form_(*views.document(), views), startMarker_(makeArrow(0)),
      endMarker_(makeArrow(1)) {
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.valuesChanged = [this] {
        if (window_)
            window_->showFormValues();
    };
    openWindow(form_);
}

QxRotateByThreePointsHandler::~QxRotateByThreePointsHandler() {
    rubberBand_.remove();
    // The handler owns both markers, so they leave the views before deleteTemporaryDrawers runs
    // and before they are freed.
    views_.removeTemporaryDrawer(startMarker_.get());
    views_.removeTemporaryDrawer(endMarker_.get());
    views_.deleteTemporaryDrawers();
    views_.redraw(false);
    // Cleared first, so the commit cannot refresh the window while the operation is ending.
    form_.valuesChanged = nullptr;
    form_.commit(figureIndices_);
    window_.reset();
    startMarker_.reset();
    endMarker_.reset();
    material_.reset();
}

void QxRotateByThreePointsHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    Qx3DPoint normal;
    if (!pickPoint(point, view, p, normal))
        return;
    if (pickState_ == 0) {
        points_[0] = p;
        form_.setCentre(p);
        form_.showValues();
        pickState_ = 1;
        return;
    }
    if (pickState_ == 1) {
        points_[1] = p;
        pickState_ = 2;
        return;
    }
    points_[2] = p;
    pickState_ = 0;
    Qx3DPoint a = points_[1] - points_[0];
    Qx3DPoint b = points_[2] - points_[0];
    Qx3DPoint n = Qx3DPoint::cross(a, b);
    // Tested before normalizing, which needs nonzero lengths. With the centre at the origin, (2,
    // 0, 0) and (0, 3, 0) give the cross product (0, 0, 6), so the axis is (0, 0, 1) and the angle
    // 90. Points in line with the centre, on the same or opposite sides, give zero values, which
    // pressOk refuses.
    if (n.length() > 5e-05) {
        a.normalize();
        b.normalize();
        n.normalize();
        form_.setAxis(n);
        // Rounding can push the dot product just past 1, where acos gives NaN. The angle is never
        // negative; the direction of the axis carries the sense of the turn.
        form_.angle = std::acos(std::clamp(Qx3DPoint::dot(a, b), -1.0, 1.0)) * 57.2957795130823;
    } else {
        form_.setAxis({0, 0, 0});
        form_.angle = 0.0;
    }
    form_.showValues();
    startMarker_->setSegment(Qx3DSegment(points_[0], points_[1]));
    endMarker_->setSegment(Qx3DSegment(points_[0], points_[2]));
    // Removed before being added, so a second triple does not register the same arrows twice.
    views_.removeTemporaryDrawer(startMarker_.get());
    views_.removeTemporaryDrawer(endMarker_.get());
    views_.addTemporaryDrawer(startMarker_.get());
    views_.addTemporaryDrawer(endMarker_.get());
    views_.redrawMovingFigures({endMarker_.get()});
    rubberBand_.remove();
}

void QxRotateByThreePointsHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (pickState_ == 0)
        return;
    const auto pixel = [&view](const Qx3DPoint& p) { return screenPoint(view, p); };
    const std::pair<int, int> centre = pixel(points_[0]);
    // With only the centre set, one line is enough; after that the strip shows both arms of the
    // angle, meeting at the centre.
    if (pickState_ == 1)
        rubberBand_.showLine(view, centre.first, centre.second, point.x, point.y);
    else
        rubberBand_.showStrip(view, {pixel(points_[1]), centre, {point.x, point.y}});
}

void QxRotateByThreePointsHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (pickState_ == 0)
        return;
    rubberBand_.remove();
    // The dropped point stays in points_ until the next click overwrites it.
    --pickState_;
}

void QxRotateByThreePointsHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：回転角度を3点で指定します。右クリック：直前の点を解除します。";
}
