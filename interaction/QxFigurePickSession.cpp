/*
 * Runs a temporary selection on top of the user's own, which is saved at construction and restored
 * at destruction. A press stores the start point, moves stretch the band, and the release turns
 * the two points into a list of figures and applies it to the selection. The session needs a
 * document throughout, and since the saved states are matched by list position, figures must keep
 * their places while it lives.
 */
#include "interaction/QxFigurePickSession.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

QxFigurePickSession::QxFigurePickSession(QxViewManagerServices& views, QxFigurePickRules rules)
    : views_(views), rules_(std::move(rules)) {
    for (QxModelFigure* figure : views_.document()->getFigureList()) {
        const bool selected = figure != nullptr && figure->isSelected();
        // Null entries are stored as false to keep positions aligned: a selected figure, a null
        // and an unselected figure give true, false, false.
        putAside_.push_back(selected);
        if (selected)
            figure->select(false);
    }
}

QxFigurePickSession::~QxFigurePickSession() {
    band_.remove();
    std::vector<QxModelFigure*>& list = views_.document()->getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == nullptr)
            continue;
        // Positions past the saved states belong to figures added since the start.
        if (i < putAside_.size())
            list[i]->select(putAside_[i]);
        else if (rules_.deselectAddedFigures)
            list[i]->select(false);
    }
    views_.redraw(false);
}

bool QxFigurePickSession::isSelectable(const QxModelFigure& figure) const {
    return !rules_.selectable || rules_.selectable(figure);
}

bool QxFigurePickSession::anySelectableSelected() const {
    for (const QxModelFigure* figure : views_.document()->getFigureList())
        if (figure != nullptr && figure->isSelected() && isSelectable(*figure))
            return true;
    return false;
}

void QxFigurePickSession::press(const QxMousePoint& point, QxInteractionView& view) {
    // With the rule off, a second button pressed during a drag moves the start point to its own
    // position.
    if (dragging_ && rules_.laterPressIgnored)
        return;
    pressPoint_ = point;
    dragging_ = true;
    view.captureMouse();
}

void QxFigurePickSession::drag(const QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        band_.showRect(view, pressPoint_.x, pressPoint_.y, point.x, point.y);
}

void QxFigurePickSession::captureLost() {
    if (!dragging_)
        return;
    dragging_ = false;
    band_.remove();
}

void QxFigurePickSession::release(const QxMousePoint& point, QxInteractionView& view,
                                  bool selecting) {
    if (!dragging_)
        return;
    band_.remove();
    dragging_ = false;
    // Releasing the capture reports it lost, which finds the drag over.
    view.releaseMouseCapture();
    const std::vector<QxModelFigure*> picked = pickedFigures(point, view);
    // An empty pick goes on only to clear the selection; applyPick then leaves it alone if Shift
    // is down.
    if (picked.empty() && !(selecting && rules_.emptyPickClears))
        return;
    if (applyPick(picked, selecting, view.isShiftDown()))
        views_.redraw(false);
}

std::vector<QxModelFigure*> QxFigurePickSession::pickedFigures(const QxMousePoint& point,
                                                               QxInteractionView& view) {
    std::vector<std::int32_t> names;
    const int dx = std::abs(point.x - pressPoint_.x);
    const int dy = std::abs(point.y - pressPoint_.y);
    // A move of 5 by 1 pixels counts as a click when both axes are needed, and as a rectangle
    // otherwise.
    const bool rectangle = rules_.rectangleNeedsBothAxes ? (dx >= 2 && dy >= 2)
                                                         : (dx >= 2 || dy >= 2);
    if (rectangle) {
        // The area is given by size and centre: a drag from (10, 20) to (30, 50) asks for 20 by 30
        // around (20, 35), whichever corner it began at.
        view.pickFigures(names, dx, dy, false, (point.x + pressPoint_.x) / 2,
                         (point.y + pressPoint_.y) / 2);
    } else {
        view.pickFigures(names, 5, 5, true, point.x, point.y);
        if (names.size() > 1)
            names.erase(names.begin() + 1, names.end());
    }
    std::vector<QxModelFigure*>& list = views_.document()->getFigureList();
    std::vector<QxModelFigure*> picked;
    // Names are positions in the figure list; those out of range or on a null entry are dropped,
    // so applyPick can use the pointers unchecked.
    for (const std::int32_t name : names)
        if (name >= 0 && static_cast<std::size_t>(name) < list.size() &&
            list[static_cast<std::size_t>(name)] != nullptr)
            picked.push_back(list[static_cast<std::size_t>(name)]);
    return picked;
}

bool QxFigurePickSession::applyPick(const std::vector<QxModelFigure*>& picked, bool selecting,
                                    bool keepEarlier) {
    bool changed = false;
    // Clearing ignores the selectable rule, so a pick that hits only figures the rule refuses
    // still empties the selection unless Shift is down.
    if (selecting && !keepEarlier) {
        for (QxModelFigure* figure : views_.document()->getFigureList()) {
            if (figure != nullptr && figure->isSelected()) {
                figure->select(false);
                changed = true;
            }
        }
    }
    for (QxModelFigure* figure : picked) {
        if (selecting) {
            if (isSelectable(*figure) && !figure->isSelected()) {
                figure->select(true);
                // The state is read back, so a figure that did not take the selection does not
                // count as a change.
                changed = changed || figure->isSelected();
            }
        } else if (figure->isSelected()) {
            figure->select(false);
            changed = true;
        }
    }
    return changed;
}
