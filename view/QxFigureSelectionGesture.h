#pragma once
// The gesture of the figure selection: press, rubber band, release. A click
// takes the nearest figure, a rectangle every figure it touches, a polygon
// the figures wholly inside it; the result is one undo entry "図形の選択" or
// "図形の選択解除". The figure selection operation and the figure mode of
// the selection before a command share it; the latter's rules (Ctrl keeps,
// accepted types only, locked figures never deselected by rectangle, the
// polygon follows every move) are switched on by `waitRules`.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QxSelectionOperationServices;

class QxFigureSelectionGesture {
public:
    struct Rules {
        // The selection before a command's variant.
        bool waitRules = false;
        // Accepted type codes; every type when anyType.
        std::vector<int> figureTypes;
        bool anyType = true;
        // Runs after a selection change instead of the view manager's
        // material-window rule.
        std::function<void()> afterChange;
    };

    QxFigureSelectionGesture(QxSelectionOperationServices& services, Rules rules);
    ~QxFigureSelectionGesture();
    QxFigureSelectionGesture(const QxFigureSelectionGesture&) = delete;
    QxFigureSelectionGesture& operator=(const QxFigureSelectionGesture&) = delete;

    bool isButtonDown() const { return leftDown_ || rightDown_; }
    // Ignored while a button is down.
    void press(const QxMousePoint& point, QxInteractionView& view, bool left, int areaMode);
    void move(const QxMousePoint& point, QxInteractionView& view, int areaMode);
    // Applies the selection when the same button was down.
    void release(const QxMousePoint& point, QxInteractionView& view, bool left, int areaMode,
                 bool sameGroup);
    // Capture lost: the gesture is dropped; true when a button was down.
    bool cancel();
    // Drops a gesture in progress (capture released, flags cleared, band
    // removed).
    void drop();
    // A repaint erased the band of that view.
    void viewRepainted(QxInteractionView& view);
    void removeBand();
    void clearPolygon() { polygon_.clear(); }

    const std::vector<std::pair<int, int>>& polygon() const { return polygon_; }
    bool bandShown() const { return band_ != nullptr; }

    // Whether a figure type passes the rules' type filter.
    bool acceptsType(int type) const;

private:
    void showBand(QxInteractionView& view, const std::vector<std::pair<int, int>>& points);
    std::vector<int> gatherCandidates(const QxMousePoint& point, QxInteractionView& view,
                                      bool select, int areaMode);
    void applySelect(const std::vector<int>& candidates, bool keep, int areaMode,
                     bool sameGroup);
    void applyDeselect(const std::vector<int>& candidates, int areaMode, bool sameGroup);
    void afterChange();

    QxSelectionOperationServices& services_;
    Rules rules_;
    bool leftDown_ = false;
    bool rightDown_ = false;
    QxMousePoint press_;
    std::vector<std::pair<int, int>> polygon_;
    QxRubberBandHandle band_ = nullptr;
    QxInteractionView* bandView_ = nullptr;
    QxInteractionView* captureView_ = nullptr;
};
