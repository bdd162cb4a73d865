#pragma once
// The pickable edges of the slit and the border extension: one drawer per
// inner (or border) edge of the operation's triangle meshes and subdivision
// surfaces, shown as the views' temporary drawers, and their selection by
// button-up picks of the drag rectangle. A left pick of a click (a box of
// 6 x 6) takes the nearest edge only; without Shift it replaces the
// selection; a right pick (and a left one with Ctrl) deselects. A pick
// without a hit changes nothing.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxRubberBandHolder.h"
#include "operations/QxEdgePickDrawer.h"

#include <memory>
#include <vector>

class QxModelFigure;
class QxViewManagerServices;

class QxEdgePickList {
public:
    enum class Kind { inner, border };
    static constexpr int selectMinimum = 6;
    static constexpr int deselectMinimum = 4;

    explicit QxEdgePickList(QxViewManagerServices& views) : views_(views) {}
    ~QxEdgePickList() { clear(); }
    QxEdgePickList(const QxEdgePickList&) = delete;
    QxEdgePickList& operator=(const QxEdgePickList&) = delete;

    // Drops the drawers (and the views' temporary drawers), then makes one
    // per inner or border edge of the figures, in figure and edge order:
    // for a triangle mesh every edge with (inner) or without (border) a
    // second face; for a subdivision surface each paired half-edge once
    // (inner) or every half-edge without a twin (border). Nothing is
    // registered with the views.
    void collect(const std::vector<QxModelFigure*>& figures, Kind kind);
    // The drawers become the views' temporary drawers.
    void show();
    // The views' temporary drawers are cleared and the drawers deleted.
    void clear();

    std::size_t size() const { return drawers_.size(); }
    QxEdgePickDrawer& operator[](std::size_t k) { return *drawers_[k]; }
    const QxEdgePickDrawer& operator[](std::size_t k) const { return *drawers_[k]; }
    bool anySelected() const;
    // Per figure of `figures`, the ids of its selected edges in list order.
    std::vector<std::vector<int>> selectedIds(const std::vector<QxModelFigure*>& figures) const;

    // ---- The drag that picks ----
    void press(const QxMousePoint& point, QxInteractionView& view);
    void drag(const QxMousePoint& point, QxInteractionView& view);
    // The button-up pick; true when a drag was under way.
    bool release(const QxMousePoint& point, QxInteractionView& view, bool deselect);
    void cancel();
    void viewRepainted(QxInteractionView& view) { band_.forget(view); }
    void removeBand() { band_.remove(); }
    bool dragging() const { return dragging_; }

private:
    QxViewManagerServices& views_;
    std::vector<std::unique_ptr<QxEdgePickDrawer>> drawers_;
    bool shown_ = false;
    bool dragging_ = false;
    QxMousePoint start_;
    QxRubberBandHolder band_;
};
