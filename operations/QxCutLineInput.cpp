/*
 * Collects the cutting line as pixel points in one view, draws it as a rubber band and turns it
 * into pick rays. Presses and drags add points, dropLastPoint takes them back, and enableCut is
 * told when the line gains or loses its second point. The points belong to lineView_; a press,
 * drag or right click in another view starts over or clears the line. The band can be missing
 * while points exist, and move then rebuilds it.
 */
#include "operations/QxCutLineInput.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double cutLineNoValue = 9999999999.0;
constexpr double cutLineTan67 = 2.414;

int cutLinePixel(double v) { return static_cast<int>(v); }

} // namespace

// x and y change only on success: the pixel is projected onto the drawing plane, moved to the
// nearest grid node and projected back.
bool snapPixelToDrawingGrid(QxInteractionView& view, double& x, double& y) {
    const QxCamera& camera = view.camera();
    Qx3DPoint p;
    if (!lineTrianglePlaneIntersection(camera.getScreenLine(x, y), p, view.getDrawingPlane()))
        return false;
    // Written as a negated test so that NaN is refused too.
    if (!(std::abs(p.x) < cutLineNoValue && std::abs(p.y) < cutLineNoValue &&
          std::abs(p.z) < cutLineNoValue))
        return false;
    if (!view.nearestDrawingPlaneGridNode(p))
        return false;
    camera.worldToScreen(p, x, y);
    return true;
}

bool QxCutLineInput::pointAt(const QxMousePoint& point, QxInteractionView& view, double& x,
                             double& y) const {
    x = point.x;
    y = point.y;
    if (snapToGrid)
        return snapPixelToDrawingGrid(view, x, y);
    if (view.isShiftDown() && !xs_.empty()) {
        const double x0 = xs_.back();
        const double y0 = ys_.back();
        const double dx = x - x0;
        const double dy = y - y0;
        // 2.414 is close to tan 67.5°, so each of the eight directions owns a 45° sector. From
        // (100, 100), a pointer at (110, 130) gives 24.1 < 30 and x snaps to 100; (130, 120)
        // passes neither test and becomes (130, 130).
        if (std::abs(dx) * cutLineTan67 < std::abs(dy)) {
            x = x0;
        } else if (std::abs(dx) > std::abs(dy) * cutLineTan67) {
            y = y0;
        } else {
            const double d = std::max(std::abs(dx), std::abs(dy));
            x = dx < 0 ? x0 - d : x0 + d;
            y = dy < 0 ? y0 - d : y0 + d;
        }
    }
    return true;
}

// Needs at least one point, since back() is read.
bool QxCutLineInput::farFromLast(double x, double y) const {
    return std::abs(x - xs_.back()) > 3.0 || std::abs(y - ys_.back()) > 3.0;
}

void QxCutLineInput::append(double x, double y) {
    xs_.push_back(x);
    ys_.push_back(y);
}

void QxCutLineInput::tellCut(bool on) const {
    if (enableCut)
        enableCut(on);
}

void QxCutLineInput::removeBand() {
    if (band_ != nullptr && lineView_ != nullptr)
        lineView_->removeRubberBand(band_);
    band_ = nullptr;
}

void QxCutLineInput::clearPoints() {
    xs_.clear();
    ys_.clear();
}

void QxCutLineInput::forgetBand(QxInteractionView& view) {
    // Only the pointer is dropped; the points stay for move to rebuild the band from.
    if (&view == lineView_)
        band_ = nullptr;
}

void QxCutLineInput::restartIn(QxInteractionView& view, double x, double y) {
    removeBand();
    clearPoints();
    append(x, y);
    lineView_ = &view;
    tellCut(false);
}

void QxCutLineInput::press(const QxMousePoint& point, QxInteractionView& view) {
    double x = 0;
    double y = 0;
    if (!pointAt(point, view, x, y))
        return;
    if (xs_.empty()) {
        append(x, y);
    } else if (&view == lineView_) {
        if (farFromLast(x, y)) {
            append(x, y);
            if (band_ != nullptr)
                view.updateRubberBand(cutLinePixel(x), cutLinePixel(y), band_);
            else
                band_ = view.addRubberBandLine(cutLinePixel(xs_.front()), cutLinePixel(ys_.front()),
                                               cutLinePixel(x), cutLinePixel(y));
        }
    } else {
        restartIn(view, x, y);
    }
    buttonDown_ = true;
    lineView_ = &view;
    // Past two points the button is already on.
    if (xs_.size() == 2)
        tellCut(true);
}

void QxCutLineInput::move(const QxMousePoint& point, QxInteractionView& view) {
    if (xs_.empty())
        return;
    double x = 0;
    double y = 0;
    if (!pointAt(point, view, x, y))
        return;
    // While the pointer is in another view, the band's free end is parked on the last point.
    if (band_ != nullptr) {
        if (&view == lineView_)
            view.moveRubberBandEnd(cutLinePixel(x), cutLinePixel(y), band_);
        else if (lineView_ != nullptr)
            lineView_->moveRubberBandEnd(cutLinePixel(xs_.back()), cutLinePixel(ys_.back()), band_);
    } else if (&view == lineView_) {
        // No band exists after the first press or after a repaint: all points plus the pointer
        // make a new one.
        std::vector<std::pair<int, int>> points;
        for (std::size_t k = 0; k < xs_.size(); ++k)
            points.emplace_back(cutLinePixel(xs_[k]), cutLinePixel(ys_[k]));
        points.emplace_back(cutLinePixel(x), cutLinePixel(y));
        band_ = view.addRubberBand(points);
    }
    if (buttonDown_) {
        if (&view != lineView_) {
            restartIn(view, x, y);
        } else if (farFromLast(x, y)) {
            append(x, y);
            if (band_ != nullptr)
                view.updateRubberBand(cutLinePixel(x), cutLinePixel(y), band_);
        }
    }
    if (xs_.size() == 2)
        tellCut(true);
}

void QxCutLineInput::dropLastPoint(QxInteractionView& view) {
    if (&view != lineView_) {
        removeBand();
        clearPoints();
    } else if (!xs_.empty()) {
        removeBand();
        xs_.pop_back();
        ys_.pop_back();
        if (xs_.size() >= 2) {
            std::vector<std::pair<int, int>> points;
            for (std::size_t k = 0; k < xs_.size(); ++k)
                points.emplace_back(cutLinePixel(xs_[k]), cutLinePixel(ys_[k]));
            // The last point is doubled to give the band a free end for move to drag.
            points.push_back(points.back());
            band_ = view.addRubberBand(points);
            lineView_ = &view;
        }
    }
    if (xs_.size() < 2)
        tellCut(false);
}

std::vector<Qx3DPoint> QxCutLineInput::rays(bool closeLine) const {
    std::vector<Qx3DPoint> out;
    if (lineView_ == nullptr)
        return out;
    const QxCamera& camera = lineView_->camera();
    const std::size_t count = xs_.size();
    // Two points cannot enclose anything, so closing needs three; k % count then repeats the first
    // ray, and three points give four rays, eight entries.
    const bool closed = closeLine && count >= 3;
    out.reserve(2 * (count + (closed ? 1 : 0)));
    for (std::size_t k = 0; k < count + (closed ? 1 : 0); ++k) {
        const Qx3DSegment ray = camera.getScreenLine(xs_[k % count], ys_[k % count]);
        out.push_back(ray.getStart());
        out.push_back(ray.getEnd());
    }
    return out;
}
