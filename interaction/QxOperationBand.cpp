/*
 * Keeps at most one band by storing its handle together with the view that drew it. Both show
 * methods remove the old band first, even if it was in another view.
 */
#include "interaction/QxOperationBand.h"

#include "geometry/Qx3DPoint.h"
#include "geometry/QxCamera.h"

std::pair<int, int> projectToPixel(QxInteractionView& view, const Qx3DPoint& world) {
    double x = 0.0;
    double y = 0.0;
    view.camera().worldToScreen(world, x, y);
    // The casts drop the fraction: 12.9 becomes 12, and -0.5 becomes 0.
    return {static_cast<int>(x), static_cast<int>(y)};
}

void QxOperationBand::showLine(QxInteractionView& view, std::pair<int, int> from,
                               std::pair<int, int> to) {
    remove();
    view_ = &view;
    handle_ = view.addRubberBandLine(from.first, from.second, to.first, to.second);
}

void QxOperationBand::showStrip(QxInteractionView& view,
                                const std::vector<std::pair<int, int>>& points) {
    remove();
    view_ = &view;
    handle_ = view.addRubberBand(points);
}

void QxOperationBand::remove() {
    if (view_ && handle_)
        view_->removeRubberBand(handle_);
    // Clearing the pair makes a second remove() do nothing.
    forget();
}

void QxOperationBand::dropIfOn(QxInteractionView& view) {
    if (view_ == &view)
        remove();
}
