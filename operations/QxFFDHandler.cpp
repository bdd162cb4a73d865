/*
 * Deforms figures through a lattice of draggable points and gathers the run into one undo step.
 * After setUp has built the lattice and its handles, typed amounts (applyMove) and drags
 * (dragStep) follow the same path: restorePending puts the figures back, display_ and
 * lattice_.points move together, and redeform maps the restored points and fills pending_ anew.
 * selection_, dragOffsets_ and appliedMoves_ are parallel by position, so a changed selection must
 * be followed by resetMoves. commitOperation hands pending_ to the document.
 */
#include "operations/QxFFDHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "geometry/QxOperationMatrices.h"

#include <algorithm>
#include <cmath>

QxFFDHandler::QxFFDHandler(QxViewManagerServices& views, bool animated)
    : QxManipulatorDragHandler(views), document_(*views.document()), animated_(animated),
      drawer_(std::make_unique<QxFFDLatticeDrawer>()) {
    form_.applyMove = [this](const Qx3DPoint& ucs) { applyMove(document_.ucsToWorldVector(ucs)); };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    openWindow(form_);
}

// The form's callbacks are cut first so that the window cannot call into a handler being
// destroyed. finishOperation is called here because virtual calls from the base destructor no
// longer reach overrides such as commitOperation.
QxFFDHandler::~QxFFDHandler() {
    form_.applyMove = nullptr;
    form_.endOperation = nullptr;
    removeBand();
    selecting_ = deselecting_ = false;
    finishOperation();
    QxDrawingLock lock(&views_);
    // The view manager holds raw pointers to the handles and the lattice drawer, so its lists are
    // emptied before those objects are deleted.
    views_.clearHandleDrawers();
    views_.clearTemporaryDrawers();
    for (std::vector<QxControlPoint*>& list : figurePoints_)
        for (QxControlPoint* point : list)
            delete point;
    for (QxControlPoint* handle : handles_)
        delete handle;
    handles_.clear();
}

// Measures the figures in the lattice's own frame, then turns the middle back to world space:
// coordinates from 2 to 6 along an axis give size 4 and middle 4. On a false return no handles
// exist, but figurePoints_ may already hold points, which the destructor frees.
bool QxFFDHandler::setUp(const std::vector<QxModelFigure*>& figures, const double angles[3],
                         int nx, int ny, int nz) {
    figures_ = figures;
    Qx3DTMatrix rotation, inverse;
    makeRotationMatrix(rotation, angles[0], angles[1], angles[2]);
    // Undoing Rz·Ry·Rx takes the negated angles in the opposite order, so makeRotationMatrix with
    // negated angles would not do in general.
    makeRotationMatrixXYZ(inverse, -angles[0], -angles[1], -angles[2]);
    double max[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    double min[3] = {9999999999.0, 9999999999.0, 9999999999.0};
    bool anyPoint = false;
    for (QxModelFigure* figure : figures_) {
        std::vector<QxControlPoint*> list;
        figure->getSelectedControlPoints(list, false);
        for (const QxControlPoint* point : list) {
            Qx3DPoint p;
            const Qx3DPoint l = transformPoint(inverse, point->getPosition(p));
            const double c[3] = {l.x, l.y, l.z};
            for (int k = 0; k < 3; ++k) {
                max[k] = std::max(max[k], c[k]);
                min[k] = std::min(min[k], c[k]);
            }
            anyPoint = true;
        }
        // A figure without points still gets its empty list, so figurePoints_[f] stays matched to
        // figures_[f] in redeform.
        figurePoints_.push_back(std::move(list));
    }
    if (!anyPoint)
        return false;
    const double size[3] = {max[0] - min[0], max[1] - min[1], max[2] - min[2]};
    const Qx3DPoint centre = transformPoint(
        rotation, Qx3DPoint((min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2));
    // Negative counts are refused before the casts, as -1 would become 4294967295.
    if (nx < 0 || ny < 0 || nz < 0 ||
        !lattice_.build(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny),
                        static_cast<std::uint32_t>(nz), size, angles, centre))
        return false;
    display_ = lattice_.points;
    drawer_->setCounts(lattice_.nx, lattice_.ny, lattice_.nz);
    for (std::size_t n = 0; n < display_.size(); ++n) {
        // The handle is given the address of its display_ element, which later moves rewrite in
        // place, so display_ must not be resized while handles exist. Its index is the lattice
        // index that selection_ stores.
        auto* handle = new QxControlPoint(static_cast<int>(n), &display_[n], nullptr, static_cast<int>(n));
        handles_.push_back(handle);
        drawer_->grid[n] = handle;
        views_.addHandleDrawer(handle);
    }
    handleShownAsTemporary_.assign(handles_.size(), false);
    views_.addTemporaryDrawer(drawer_.get());
    latticeShown_ = true;
    return true;
}

void QxFFDHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：制御点を指定、または移動します。＋Shift：前の選択が解除されません。　右クリック、ドラッグ：選択を解除します。";
}

// ---- Re-deforming --------------------------------------------------------------------

void QxFFDHandler::restorePending() {
    // Runs in the order the records were made. Without this step, redeform would deform points
    // that are already deformed.
    for (std::unique_ptr<QxUndoRecord>& record : pending_)
        record->undo();
    pending_.clear();
}

// Expects the figures in their set-up state, since it reads the points' present positions. A point
// at x = 10 mapped to 12 gets offset 2; if a later lattice maps it to 15, it starts from 10 again
// and gets 5.
void QxFFDHandler::redeform() {
    for (std::size_t f = 0; f < figures_.size(); ++f) {
        QxModelFigure* figure = figures_[f];
        std::vector<Qx3DPoint> offsets;
        std::vector<int> indices;
        for (const QxControlPoint* point : figurePoints_[f]) {
            Qx3DPoint p;
            offsets.push_back(point->getPosition(p));
            indices.push_back(point->getIndex());
        }
        const std::vector<Qx3DPoint> before = offsets;
        lattice_.deformPoints(offsets);
        for (std::size_t m = 0; m < offsets.size(); ++m)
            offsets[m] -= before[m];
        figure->setControlPointPositions(offsets, indices, true);
        auto moves = std::make_unique<QxMoveControlPointsUndoRecord>();
        moves->addFigure(figure, offsets, indices, true);
        pending_.push_back(std::move(moves));
        if (animated_) {
            auto paths = std::make_unique<QxControlPointPathsUndoRecord>();
            paths->addFigure(figure, indices);
            if (QxGroupNode* group = figure->getGroup())
                group->recordControlPointKeys(figure, offsets, indices);
            pending_.push_back(std::move(paths));
        }
    }
}

// The displacement is a running total, so just the difference to appliedMoves_ is added: after 5,
// a typed 8 moves the points by 3, and a repeated 8 by 0.
void QxFFDHandler::applyMove(const Qx3DPoint& displacement) {
    if (selection_.empty())
        return;
    {
        QxDrawingLock lock(&views_);
        document_.invalidateMetaSurface();
        restorePending();
        for (std::size_t s = 0; s < selection_.size(); ++s) {
            const auto n = static_cast<std::size_t>(selection_[s]);
            display_[n] += displacement - appliedMoves_[s];
            lattice_.points[n] = display_[n];
            appliedMoves_[s] = displacement;
        }
        redeform();
        if (document_.updateMetaSurface())
            document_.setModified();
    }
    updateManipulator();
    views_.redraw(false);
}

// ---- Selection and the manipulator -----------------------------------------------

void QxFFDHandler::showWindowValues() {
    if (window_)
        window_->showFormValues();
}

void QxFFDHandler::resetMoves() {
    dragOffsets_.assign(selection_.size(), Qx3DPoint(0, 0, 0));
    appliedMoves_.assign(selection_.size(), Qx3DPoint(0, 0, 0));
}

// Sets marks but clears none; whoever removes a point from selection_ must unmark its handle.
void QxFFDHandler::markSelection() {
    for (const int n : selection_)
        handles_[static_cast<std::size_t>(n)]->setSelected(true);
}

// The flag stops a handle from being registered twice, as selectPoints calls this for the whole
// selection each time.
void QxFFDHandler::showAsTemporary(QxControlPoint* handle) {
    const auto n = static_cast<std::size_t>(handle->getIndex());
    if (n < handleShownAsTemporary_.size() && !handleShownAsTemporary_[n]) {
        handleShownAsTemporary_[n] = true;
        views_.addTemporaryDrawer(handle);
    }
}

// Puts the manipulator at the mean of the selected points: x = 0, 0 and 6 give 2. An empty
// selection returns before the division.
void QxFFDHandler::updateManipulator() {
    if (selection_.empty()) {
        if (manipulatorShown_)
            views_.clearOverlayDrawers();
        // A part left highlighted would make startDrag ignore picked handles.
        manipulator().highlightedPart = QxAxisManipulator::noPart;
        manipulatorShown_ = false;
        return;
    }
    Qx3DPoint centroid(0, 0, 0);
    for (const int n : selection_)
        centroid += display_[static_cast<std::size_t>(n)];
    centroid = centroid * (1.0 / static_cast<double>(selection_.size()));
    if (manipulatorShown_) {
        manipulator().origin = document_.worldToUcs(centroid);
    } else {
        showManipulator(document_.worldToUcs(centroid));
        manipulatorShown_ = true;
    }
}

// Indices outside the lattice or already selected are dropped. Moves restart at zero for the whole
// selection, including points selected earlier.
void QxFFDHandler::selectPoints(const std::vector<int>& indices) {
    const int handleCount = static_cast<int>(handles_.size());
    for (const int n : indices)
        if (n >= 0 && n < handleCount &&
            std::find(selection_.begin(), selection_.end(), n) == selection_.end())
            selection_.push_back(n);
    std::sort(selection_.begin(), selection_.end());
    resetMoves();
    markSelection();
    for (const int n : selection_)
        showAsTemporary(handles_[static_cast<std::size_t>(n)]);
    form_.inputEnabled = !selection_.empty();
    form_.setMoveAmount(Qx3DPoint(0, 0, 0));
    showWindowValues();
    updateManipulator();
    views_.redraw(false);
}

void QxFFDHandler::hoverStep(const QxMousePoint& point, QxInteractionView& view) {
    if (!selection_.empty())
        QxManipulatorDragHandler::hoverStep(point, view);
}

// ---- Mouse ---------------------------------------------------------------------------

void QxFFDHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (selecting_ || deselecting_)
        return;
    QxManipulatorDragHandler::onLButtonDown(point, view);
}

// Chooses between three actions. A picked handle is selected and dragged, unless a manipulator
// part is highlighted, which takes precedence. Otherwise a press without Shift or Ctrl drags the
// existing selection, and what remains starts a selection band.
void QxFFDHandler::startDrag(const QxMousePoint& point, QxInteractionView& view) {
    press_ = point;
    const bool extend = view.isShiftDown() || view.isCtrlDown();
    std::vector<std::int32_t> picked;
    if (handles_.empty() ||
        !view.pickControlPoints(picked, clickPickSize, clickPickSize, point.x, point.y))
        picked.clear();
    const int handleCount = static_cast<int>(handles_.size());
    std::erase_if(picked, [handleCount](std::int32_t n) { return n < 0 || n >= handleCount; });
    if (!picked.empty() && manipulator().highlightedPart == QxAxisManipulator::noPart) {
        form_.setMoveAmount(Qx3DPoint(0, 0, 0));
        form_.inputEnabled = true;
        const auto selected = [this](int n) {
            return std::find(selection_.begin(), selection_.end(), n) != selection_.end();
        };
        if (extend) {
            for (const std::int32_t n : picked)
                if (!selected(n))
                    selection_.push_back(n);
        } else if (!std::all_of(picked.begin(), picked.end(), selected)) {
            // Reached when at least one picked point is unselected: with {1, 4} selected, a press
            // on 4 keeps both for a joint drag, while a press on 7 leaves {7}.
            for (const int n : selection_)
                handles_[static_cast<std::size_t>(n)]->setSelected(false);
            selection_.assign(picked.begin(), picked.end());
        }
        resetMoves();
        markSelection();
        showWindowValues();
        updateManipulator();
        views_.redraw(false);
        beginDrag(DragKind::move, point, view);
        return;
    }
    if (!extend && !selection_.empty()) {
        // appliedMoves_ is kept here, unlike after a pick, so the window goes on counting from the
        // earlier moves.
        dragOffsets_.assign(selection_.size(), Qx3DPoint(0, 0, 0));
        beginDrag(DragKind::move, point, view);
        return;
    }
    removeBand();
    selecting_ = true;
    view.captureMouse();
}

void QxFFDHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging() || selecting_ || deselecting_)
        return;
    deselecting_ = true;
    press_ = point;
    view.captureMouse();
}

void QxFFDHandler::beginFiguresChange() {
    document_.invalidateMetaSurface();
    for (QxModelFigure* figure : figures_)
        figure->beginChange();
}

void QxFFDHandler::endFiguresChange() {
    for (QxModelFigure* figure : figures_)
        figure->endChange();
    if (document_.updateMetaSurface())
        document_.setModified();
}

void QxFFDHandler::dragStep(const QxDragStep& step, QxInteractionView& view) {
    if (selection_.empty())
        return;
    restorePending();
    // This is where the first selected point was when the drag began: shown at 12 with offset 2,
    // it gives 10. A new vector of 5 then adds 3 and reaches 15, so steps do not accumulate.
    const Qx3DPoint reference =
        display_[static_cast<std::size_t>(selection_.front())] - dragOffsets_.front();
    const Qx3DPoint v = dragVector(step, view, reference);
    for (std::size_t s = 0; s < selection_.size(); ++s) {
        const auto n = static_cast<std::size_t>(selection_[s]);
        display_[n] += v - dragOffsets_[s];
        lattice_.points[n] = display_[n];
        dragOffsets_[s] = v;
    }
    // resetMoves, applyMove and dragEnded treat the selected points alike, so the first entry
    // stands for the total of them all.
    form_.setMoveAmount(document_.worldToUcsVector(v + appliedMoves_.front()));
    showWindowValues();
    redeform();
    updateManipulator();
}

// Folds the finished drag into the applied total: 5 applied and 3 dragged give 8, so typing 8
// afterwards moves nothing.
void QxFFDHandler::dragEnded(DragKind kind) {
    if (kind != DragKind::move)
        return;
    for (std::size_t s = 0; s < appliedMoves_.size() && s < dragOffsets_.size(); ++s) {
        appliedMoves_[s] += dragOffsets_[s];
        dragOffsets_[s] = Qx3DPoint(0, 0, 0);
    }
}

void QxFFDHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (selecting_ || deselecting_) {
        removeBand();
        band_ = view.addRubberBandRect(press_.x, press_.y, point.x, point.y);
        bandView_ = &view;
        return;
    }
    QxManipulatorDragHandler::onMouseMove(point, view);
}

void QxFFDHandler::removeBand() {
    if (band_ != nullptr && bandView_ != nullptr)
        bandView_->removeRubberBand(band_);
    band_ = nullptr;
    bandView_ = nullptr;
}

void QxFFDHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (selecting_ || deselecting_) {
        // This has to come before the capture is released: should the release raise onCaptureLost,
        // that would clear selecting_, and finishBand would then take its deselecting path.
        finishBand(point, view);
        view.releaseMouseCapture();
        return;
    }
    if (dragKind() == DragKind::move)
        endDrag(view);
}

void QxFFDHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    onLButtonUp(point, view);
}

// Turns the band into a centre and size for picking: a press at (100, 50) and a release at (140,
// 20) give centre (120, 35), width 40 and height 30. A band without extent still picks with a box
// of 1 by 1.
void QxFFDHandler::finishBand(const QxMousePoint& point, QxInteractionView& view) {
    removeBand();
    const int cx = (press_.x + point.x) / 2;
    const int cy = (press_.y + point.y) / 2;
    const int width = std::max(1, std::abs(point.x - press_.x));
    const int height = std::max(1, std::abs(point.y - press_.y));
    std::vector<std::int32_t> picked;
    const bool hit = !handles_.empty() && view.pickControlPoints(picked, width, height, cx, cy);
    const int handleCount = static_cast<int>(handles_.size());
    std::erase_if(picked, [handleCount](std::int32_t n) { return n < 0 || n >= handleCount; });
    const auto selectedAt = [this](int n) {
        return std::find(selection_.begin(), selection_.end(), n);
    };
    if (selecting_) {
        selecting_ = false;
        if (!hit)
            return;
        selectPoints(std::vector<int>(picked.begin(), picked.end()));
        return;
    }
    deselecting_ = false;
    if (hit) {
        for (const std::int32_t n : picked) {
            const auto at = selectedAt(n);
            if (at == selection_.end())
                continue;
            handles_[static_cast<std::size_t>(n)]->setSelected(false);
            showAsTemporary(handles_[static_cast<std::size_t>(n)]);
            selection_.erase(at);
        }
        resetMoves();
        markSelection();
        for (const int n : selection_)
            showAsTemporary(handles_[static_cast<std::size_t>(n)]);
        form_.inputEnabled = !selection_.empty();
        if (form_.inputEnabled)
            form_.setMoveAmount(Qx3DPoint(0, 0, 0));
        showWindowValues();
    }
    updateManipulator();
    views_.redraw(false);
}

void QxFFDHandler::onCaptureLost(QxInteractionView& view) {
    if (selecting_ || deselecting_) {
        removeBand();
        selecting_ = deselecting_ = false;
        return;
    }
    QxManipulatorDragHandler::onCaptureLost(view);
}

// ---- The end ---------------------------------------------------------------------------

void QxFFDHandler::commitOperation() {
    if (pending_.empty())
        return;
    auto* step = new QxCompoundUndoRecord();
    step->name = animated_ ? u"格子変形（アニメーション）" : u"格子変形";
    // The compound takes over the records in reverse: two animated figures leave moves 0, paths 0,
    // moves 1, paths 1 in pending_, which are added as paths 1, moves 1, paths 0, moves 0.
    for (auto record = pending_.rbegin(); record != pending_.rend(); ++record)
        step->addRecord(record->release());
    pending_.clear();
    document_.addUndoRecord(step);
}
