#pragma once
// The one rubber band a placing operation keeps: an XOR line or strip in one
// view, replaced whenever the operation draws a new one and removed when a
// pending point is taken back, when its view repaints and with the operation.

#include "interaction/QxInteractionView.h"

#include <utility>
#include <vector>

class Qx3DPoint;

// The pixel of a world point in the view (truncated toward zero).
std::pair<int, int> projectToPixel(QxInteractionView& view, const Qx3DPoint& world);

class QxOperationBand {
public:
    QxOperationBand() = default;
    QxOperationBand(const QxOperationBand&) = delete;
    QxOperationBand& operator=(const QxOperationBand&) = delete;
    ~QxOperationBand() { remove(); }

    // Removes the old band, then shows a line or a strip in the view.
    void showLine(QxInteractionView& view, std::pair<int, int> from, std::pair<int, int> to);
    void showStrip(QxInteractionView& view, const std::vector<std::pair<int, int>>& points);
    // Removes the band from its view; the handle is forgotten in any case.
    void remove();
    // A repaint of the band's view has dropped the picture it was drawn on.
    void dropIfOn(QxInteractionView& view);
    // Forgets the band without touching the view (a redraw erased it).
    void forget() {
        view_ = nullptr;
        handle_ = nullptr;
    }

    bool isShown() const noexcept { return handle_ != nullptr; }
    QxInteractionView* view() const noexcept { return view_; }

private:
    QxInteractionView* view_ = nullptr;
    QxRubberBandHandle handle_ = nullptr;
};
