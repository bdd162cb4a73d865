#pragma once
// The figure picking of an operation that lets the user choose figures while
// it runs (paths, destinations, ...): the selection from before the start is
// put aside, a click picks the front figure under the mouse and a drag picks
// every figure in its rubber rectangle. Selecting replaces the selection
// unless Shift is down; deselecting drops the picked figures from it. When
// the session ends the put-aside selection comes back and the views redraw.

#include "interaction/QxInteractionView.h"
#include "interaction/QxRubberBandHolder.h"
#include "interfaces/QxInteractionHandler.h"

#include <functional>
#include <vector>

class QxModelFigure;
class QxViewManagerServices;

struct QxFigurePickRules {
    // The figures a pick may select; every figure when empty. Deselecting
    // takes any picked figure.
    std::function<bool(const QxModelFigure&)> selectable;
    // A drag picks by rectangle when it moved 2 pixels both ways; with this
    // off, 2 pixels either way are enough.
    bool rectangleNeedsBothAxes = true;
    // A selecting pick that hits nothing still clears the selection (without
    // Shift).
    bool emptyPickClears = false;
    // At the end figures added while the operation ran are deselected too;
    // otherwise they keep their selection.
    bool deselectAddedFigures = false;
    // A press while a drag is in progress is ignored; otherwise it starts
    // the drag again from its own point.
    bool laterPressIgnored = false;
};

class QxFigurePickSession {
public:
    // Puts the current selection aside and deselects every figure.
    QxFigurePickSession(QxViewManagerServices& views, QxFigurePickRules rules);
    QxFigurePickSession(const QxFigurePickSession&) = delete;
    QxFigurePickSession& operator=(const QxFigurePickSession&) = delete;
    // Removes the band, gives the put-aside selection back and redraws.
    ~QxFigurePickSession();

    // A button went down: the drag starts here and the view captures the mouse.
    void press(const QxMousePoint& point, QxInteractionView& view);
    // The rubber rectangle follows the mouse while a button is down.
    void drag(const QxMousePoint& point, QxInteractionView& view);
    // The capture is gone: the drag ends without a pick.
    void captureLost();
    // The button came up: picks under the click or in the rectangle and
    // selects (or deselects) what it picked, redrawing when the selection
    // changed. Nothing without a drag in progress.
    void release(const QxMousePoint& point, QxInteractionView& view, bool selecting);

    bool dragging() const { return dragging_; }
    // Whether some figure the rules may select is selected.
    bool anySelectableSelected() const;

private:
    std::vector<QxModelFigure*> pickedFigures(const QxMousePoint& point, QxInteractionView& view);
    bool applyPick(const std::vector<QxModelFigure*>& picked, bool selecting, bool keepEarlier);
    bool isSelectable(const QxModelFigure& figure) const;

    QxViewManagerServices& views_;
    QxFigurePickRules rules_;
    std::vector<bool> putAside_;
    QxRubberBandHolder band_;
    QxMousePoint pressPoint_;
    bool dragging_ = false;
};
