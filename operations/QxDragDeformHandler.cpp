/*
 * Deforms the selected control points by undoing the last application and applying a new one.
 * collectTargets fills targets_ and points_ as parallel lists, and applyDeformation pairs them by
 * index. A range drag or a window change restores the positions through records_, then
 * deformVertex computes new ones from the untouched starting points, so amounts do not pile up.
 * commitOperation hands the last set of records to the document as one undo step. Changes to the
 * figures belong between beginTargetsChange and endTargetsChange, which also keep the metaball
 * surface in step.
 */
#include "operations/QxDragDeformHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "geometry/QxParallelFor.h"
#include "interaction/QxInteractionView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// The view manager must already have a document, because the reference taken here is used until
// the destructor.
QxDragDeformHandler::QxDragDeformHandler(QxViewManagerServices& views, bool animated,
                                         const std::u16string& name)
    : QxManipulatorDragHandler(views), document_(*views.document()), animated_(animated),
      undoName_(animated ? name + u"（アニメーション）" : name) {}

QxDragDeformHandler::~QxDragDeformHandler() {
    records_.discard();
    // The collected control points belong to this operation and are freed here, while the figures
    // in targets_ are only referred to.
    for (std::vector<QxControlPoint*>& list : points_)
        for (QxControlPoint* point : list)
            delete point;
    document_.setModified();
}

void QxDragDeformHandler::collectTargets(const std::vector<QxModelFigure*>& figures) {
    // The box starts inside out so that the first real values win: a maximum of 3 replaces
    // -9999999999, and a minimum of -2 replaces 9999999999. A figure that reports no selected box
    // leaves it as it is.
    for (int k = 0; k < 3; ++k) {
        targetBox_[k] = -9999999999.0;
        targetBox_[k + 3] = 9999999999.0;
    }
    for (QxModelFigure* figure : figures) {
        double max[3] = {0, 0, 0};
        double min[3] = {0, 0, 0};
        if (figure->getSelectedBoundingBox(max, min))
            for (int k = 0; k < 3; ++k) {
                targetBox_[k] = std::max(targetBox_[k], max[k]);
                targetBox_[k + 3] = std::min(targetBox_[k + 3], min[k]);
            }
        std::vector<QxControlPoint*> list;
        figure->getSelectedControlPoints(list, false);
        // Both lists grow together, even when a figure yields no points, so that points_[t]
        // belongs to targets_[t].
        targets_.push_back(figure);
        points_.push_back(std::move(list));
    }
}

std::vector<Qx3DPoint> QxDragDeformHandler::collectedPositions() const {
    std::vector<Qx3DPoint> positions;
    for (const std::vector<QxControlPoint*>& list : points_)
        for (const QxControlPoint* point : list) {
            Qx3DPoint p;
            positions.push_back(point->getPosition(p));
        }
    return positions;
}

void QxDragDeformHandler::beginTargetsChange() {
    QxDrawingLock lock(&views_);
    document_.invalidateMetaSurface();
    for (QxModelFigure* figure : targets_)
        figure->beginChange();
}

void QxDragDeformHandler::endTargetsChange() {
    QxDrawingLock lock(&views_);
    for (QxModelFigure* figure : targets_)
        figure->endChange();
    // The surface is updated after the loop, when the figures have finished their own change.
    if (document_.updateMetaSurface())
        document_.setModified();
}

void QxDragDeformHandler::undoAppliedDeformation() {
    QxDrawingLock lock(&views_);
    records_.restore();
}

// The figures must stand at their starting positions on entry: discard drops the old records
// without being the step that moves points back, so undoAppliedDeformation has to come first.
void QxDragDeformHandler::applyDeformation() {
    QxDrawingLock lock(&views_);
    records_.discard();
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        QxModelFigure* figure = targets_[t];
        const std::vector<QxControlPoint*>& list = points_[t];
        const auto count = static_cast<std::ptrdiff_t>(list.size());
        // Both buffers get their full size before the loop, and each pass writes only slot i, so
        // parallel passes need no lock between them. The parallel flag is set from 4097 points
        // upwards.
        offsets_.resize(list.size());
        indices_.resize(list.size());
        // deformVertex only reads the operation's state.
        QxParallelFor::each(count, count > 4096, [&](std::ptrdiff_t i) {
            const QxControlPoint* point = list[static_cast<std::size_t>(i)];
            Qx3DPoint before;
            point->getPosition(before);
            Qx3DPoint after = before;
            deformVertex(after);
            // The figure is given offsets, not positions: a point deformed from x = 2 to x = 5
            // stores 3.
            offsets_[static_cast<std::size_t>(i)] = after - before;
            indices_[static_cast<std::size_t>(i)] = point->getIndex();
        });
        // The figure may widen both lists to the linked points it carried.
        std::vector<Qx3DPoint> offsets = offsets_;
        std::vector<int> indices = indices_;
        // The copies may come back longer than the collected list, so the records below are built
        // from them after this call and not from offsets_ and indices_.
        figure->setControlPointPositions(offsets, indices, true);
        auto* moves = new QxMoveControlPointsUndoRecord();
        moves->addFigure(figure, offsets, indices, true);
        records_.add(moves);
        // The path record takes the figure before new keys are written to its group. A figure
        // without a group gets the path record but no keys.
        if (animated_) {
            auto* paths = new QxControlPointPathsUndoRecord();
            paths->addFigure(figure, indices);
            if (QxGroupNode* group = figure->getGroup())
                group->recordControlPointKeys(figure, offsets, indices);
            records_.add(paths);
        }
    }
}

void QxDragDeformHandler::reapplyInLock() {
    undoAppliedDeformation();
    applyDeformation();
}

// No drag has opened the figures' change here, so this method brackets the work itself, unlike
// reapplyInLock.
void QxDragDeformHandler::reapplyFromWindow() {
    beginTargetsChange();
    undoAppliedDeformation();
    applyDeformation();
    endTargetsChange();
    views_.redraw(false);
}

void QxDragDeformHandler::showWindowValues() {
    if (window_)
        window_->showFormValues();
}

double deformDragScale(const QxInteractionView& view) {
    return static_cast<double>(std::min(view.clientWidth(), view.clientHeight()));
}

void QxDragDeformHandler::dragStep(const QxDragStep& step, QxInteractionView& view) {
    if (dragKind() != DragKind::secondary) {
        amountDragStep(step, view);
        return;
    }
    const double scale = deformDragScale(view);
    if (std::fabs(scale) < 5e-05)
        return;
    // The movement is added to the range at the drag's start, so overshoot beyond a limit is not
    // accumulated. In an 800 by 600 view, a start of 0.5 with dx = 40 and dy = -20 gives 0.5 + 60
    // / 600 = 0.6.
    const double range = rangeAtDragStart() + static_cast<double>(step.dx() - step.dy()) / scale;
    setDraggedRange(std::clamp(range, rangeLowerBound(), 1.0));
    showWindowValues();
    reapplyInLock();
}

void QxDragDeformHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    if (dragKind() == DragKind::move)
        endDrag(view);
}

void QxDragDeformHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    // A right press during a left drag is ignored, so the running drag keeps its kind.
    if (dragging())
        return;
    beginDrag(DragKind::secondary, point, view);
}

void QxDragDeformHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) {
    if (dragKind() == DragKind::secondary)
        endDrag(view);
}

void QxDragDeformHandler::commitOperation() {
    if (QxCompoundUndoRecord* step = records_.release(undoName_))
        document_.addUndoRecord(step);
}
