#pragma once
// The rubber band of a point-picking operation: an XOR line in one view from
// a world point to the mouse.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxCamera.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

class QxBandToMouse {
public:
    QxBandToMouse() = default;
    QxBandToMouse(const QxBandToMouse&) = delete;
    QxBandToMouse& operator=(const QxBandToMouse&) = delete;

    // Replaces the band by one from the point's pixel (truncated) to the mouse
    // in the view under the mouse.
    void showFrom(const Qx3DPoint& world, const QxMousePoint& mouse, QxInteractionView& view) {
        remove();
        double x = 0.0;
        double y = 0.0;
        view.camera().worldToScreen(world, x, y);
        handle_ = view.addRubberBandLine(static_cast<int>(x), static_cast<int>(y), mouse.x,
                                         mouse.y);
        view_ = handle_ ? &view : nullptr;
    }
    void remove() {
        if (handle_ && view_) {
            view_->removeRubberBand(handle_);
        }
        handle_ = nullptr;
        view_ = nullptr;
    }
    // A repaint of the band's view wiped it from the picture.
    void dropOnRepaint(QxInteractionView& repainted) {
        if (handle_ && view_ == &repainted) {
            remove();
        }
    }
    bool isShown() const noexcept { return handle_ != nullptr; }

private:
    QxRubberBandHandle handle_ = nullptr;
    QxInteractionView* view_ = nullptr;
};
