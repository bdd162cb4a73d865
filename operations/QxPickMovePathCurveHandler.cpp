/*
 * Lets the user pick one curve by click or drag while the form is open, and settles the result
 * only in the destructor. The constructor puts the existing selection aside; a button press, moves
 * and release then draw the band, query the view and record the choice in chosen_. On destruction
 * the old selection returns first, and then the placement is either committed with the curve as
 * path or cancelled, depending on the form's curveChosen and on the curve still being there.
 */
#include "operations/QxPickMovePathCurveHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "interaction/QxInteractionView.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Guards the downcast: an index outside the list, -1 included, an empty slot or a figure of
// another type gives null.
QxNurbsCurveFigure* pickedCurveFigure(CMy3DViewDoc& document, int index) {
    std::vector<QxModelFigure*>& figures = document.getFigureList();
    if (index < 0 || static_cast<std::size_t>(index) >= figures.size())
        return nullptr;
    QxModelFigure* figure = figures[static_cast<std::size_t>(index)];
    if (figure == nullptr || figure->getType() != kFigureNurbsCurve)
        return nullptr;
    return static_cast<QxNurbsCurveFigure*>(figure);
}

} // namespace

QxPickMovePathCurveHandler::QxPickMovePathCurveHandler(
    QxViewManagerServices& views, QxGroupNode* node, std::unique_ptr<QxGroupListUndoRecord> record,
    std::u16string undoName)
    : QxJointPlacementHandler(views, node, std::move(record), std::move(undoName)) {
    openPlacementWindow(form_);
    // The selected figures' indices are kept and the figures deselected, so that from here on a
    // selected figure marks the current choice.
    std::vector<QxModelFigure*>& figures = document().getFigureList();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i] != nullptr && figures[i]->isSelected()) {
            keptSelection_.push_back(static_cast<int>(i));
            figures[i]->select(false);
        }
    }
    views.redraw(true);
}

QxPickMovePathCurveHandler::~QxPickMovePathCurveHandler() {
    rubberBand_.remove();
    // The callbacks are cleared before the remaining steps so that the form cannot call back into
    // a handler being destroyed.
    form_.valuesChanged = nullptr;
    form_.endOperation = nullptr;
    CMy3DViewDoc& doc = document();
    std::vector<QxModelFigure*>& figures = doc.getFigureList();
    for (QxModelFigure* figure : figures)
        if (figure != nullptr)
            figure->select(false);
    // These indices count positions in the present list, so they are used before the chosen figure
    // is taken out below.
    for (const int index : keptSelection_)
        if (static_cast<std::size_t>(index) < figures.size() && figures[index] != nullptr)
            figures[static_cast<std::size_t>(index)]->select(true);

    QxNurbsCurveFigure* curve = form_.curveChosen ? pickedCurveFigure(doc, chosen_) : nullptr;
    if (curve != nullptr && curve->getCurve() != nullptr) {
        std::unique_ptr<QxCompoundUndoRecord> entry = openEntry();
        // The path is taken from the curve while its figure is still in the document; the removal
        // joins the same entry, so one undo step covers both.
        node_->setMovePathFromCurve(*curve->getCurve());
        if (QxCompoundUndoRecord* removal = doc.replaceFiguresWithUndo({chosen_}))
            entry->addRecord(removal);
        refreshBoneAncestors();
        window_.reset();
        commitEntry(std::move(entry));
    } else {
        window_.reset();
        cancelPlacement();
    }
}

void QxPickMovePathCurveHandler::pressOk() {
    pressPlacementOk(form_);
}

void QxPickMovePathCurveHandler::onViewRepainted(QxInteractionView& view) {
    if (rubberBand_.view() != &view)
        rubberBand_.remove();
}

void QxPickMovePathCurveHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (pressed_)
        return;
    press_ = point;
    pressed_ = true;
    view.captureMouse();
}

void QxPickMovePathCurveHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (pressed_)
        rubberBand_.showRect(view, press_.x, press_.y, point.x, point.y);
}

int QxPickMovePathCurveHandler::firstCurve(const std::vector<int>& names, bool nearestOnly) const {
    // With names {4, 7} where only 7 is a curve, a drag yields 7, but a click stops after 4 and
    // yields -1.
    for (const int name : names) {
        if (pickedCurveFigure(document(), name) != nullptr)
            return name;
        if (nearestOnly)
            break;
    }
    return -1;
}

void QxPickMovePathCurveHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (!pressed_)
        return;
    rubberBand_.remove();
    pressed_ = false;
    view.releaseMouseCapture();

    const int dx = std::abs(press_.x - point.x);
    const int dy = std::abs(press_.y - point.y);
    std::vector<std::int32_t> picked;
    // Under 2 pixels of travel in either direction is a click, so 40 by 1 still is one. From (100,
    // 100) to (140, 130) is a rectangle of 40 by 30 centred on (120, 115).
    const bool click = dx < 2 || dy < 2;
    if (click)
        view.pickFigures(picked, 5, 5, true, point.x, point.y);
    else
        view.pickFigures(picked, dx, dy, false, (press_.x + point.x) / 2,
                         (press_.y + point.y) / 2);
    const int candidate = firstCurve(std::vector<int>(picked.begin(), picked.end()), click);
    // A miss keeps the earlier choice and its highlight.
    if (candidate < 0)
        return;
    form_.enableOk();

    std::vector<QxModelFigure*>& figures = document().getFigureList();
    if (chosen_ >= 0 && chosen_ != candidate && static_cast<std::size_t>(chosen_) < figures.size())
        figures[static_cast<std::size_t>(chosen_)]->select(false);
    chosen_ = candidate;
    figures[static_cast<std::size_t>(chosen_)]->select(true);
    views_.redraw(true);
}

void QxPickMovePathCurveHandler::onCaptureLost(QxInteractionView&) {
    rubberBand_.remove();
    pressed_ = false;
}

void QxPickMovePathCurveHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：移動経路となる曲線を指定します。";
}
