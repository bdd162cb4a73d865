#pragma once
// The one rubber band an operation shows, with the view that holds it. A
// repaint of that view erases the band, so the operation then only forgets
// the handle.

#include "interaction/QxInteractionView.h"

#include <utility>
#include <vector>

class QxRubberBandHolder {
public:
    QxRubberBandHolder() = default;
    QxRubberBandHolder(const QxRubberBandHolder&) = delete;
    QxRubberBandHolder& operator=(const QxRubberBandHolder&) = delete;
    ~QxRubberBandHolder() { remove(); }

    void remove() {
        if (handle_ && view_)
            view_->removeRubberBand(handle_);
        handle_ = nullptr;
    }
    // The view repainted: the band it held is gone.
    void forget(QxInteractionView& view) {
        if (view_ == &view)
            handle_ = nullptr;
    }
    void showLine(QxInteractionView& view, int x1, int y1, int x2, int y2) {
        remove();
        view_ = &view;
        handle_ = view.addRubberBandLine(x1, y1, x2, y2);
    }
    void showRect(QxInteractionView& view, int x1, int y1, int x2, int y2) {
        remove();
        view_ = &view;
        handle_ = view.addRubberBandRect(x1, y1, x2, y2);
    }
    void showStrip(QxInteractionView& view, const std::vector<std::pair<int, int>>& points) {
        remove();
        view_ = &view;
        handle_ = view.addRubberBand(points);
    }
    bool shown() const { return handle_ != nullptr; }
    QxInteractionView* view() const { return view_; }

private:
    QxRubberBandHandle handle_ = nullptr;
    QxInteractionView* view_ = nullptr;
};
