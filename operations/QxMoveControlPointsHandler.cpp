/*
 * Moves chosen control points of several figures by dragging, typed amounts, picked destinations,
 * gathering or an animation file, and hosts the plane, line and scale tools as further modes. The
 * points sit in pointList_ with their figures in figureOfPoint_, and selection_ holds indices into
 * both. A move in progress lives in a pending record: a new total first undoes the old one and
 * then moves from the start, so drags and typed values do not pile up. The record enters the undo
 * history when the selection or mode changes, before an undo, or when the operation ends.
 */
#include "operations/QxMoveControlPointsHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointMatrices.h"
#include "figures/core/QxMemberEntry.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxCamera.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "figures/materials/QxMaterial.h"
#include "operations/QxArrangeOnLineForm.h"
#include "operations/QxArrangeOnPlaneForm.h"
#include "operations/QxControlPointFalloff.h"
#include "operations/QxMoveControlPointsForm.h"
#include "operations/QxScaleControlPointsForm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Serves both as the smallest move component that counts and as the smallest box side that a scale
// drag divides by.
constexpr double zeroMoveTolerance = 5e-5;
constexpr int clickPickSize = 10;
constexpr std::uint32_t markerWhite = 0x00FFFFFF;

// The form's window, known to the form while it is open.
template <class Form> std::unique_ptr<QxOptionWindow> openToolWindow(Form& form) {
    std::unique_ptr<QxOptionWindow> window = openOptionWindow(form);
    form.window = window.get();
    return window;
}

Qx3DPoint controlPointPosition(const QxControlPoint& point) {
    Qx3DPoint p;
    point.getPosition(p);
    return p;
}

} // namespace

// ---- Construction and end --------------------------------------------------------

QxMoveControlPointsHandler::QxMoveControlPointsHandler(QxViewManagerServices& views,
                                                       std::vector<int> figureIndices, bool animated)
    : views_(views), document_(views.document()), animated_(animated) {
    // Numbers run on across figures. If figure 3 gives four points and figure 5 gives two, the
    // list indices are 0 to 3 and 4 to 5, and figureOfPoint_ is 3, 3, 3, 3, 5, 5. Points of one
    // figure are therefore neighbours, which the grouping by figure in later methods relies on.
    // Figure indices outside the document's list are skipped and get no entry in figures_.
    std::vector<QxModelFigure*>& list = document_->getFigureList();
    int number = 0;
    for (const int index : figureIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            continue;
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        figures_.push_back(index);
        figure->beginInteractiveEdit();
        std::vector<QxControlPoint*> points;
        figure->getSelectedControlPoints(points, true);
        for (QxControlPoint* point : points) {
            pointList_.push_back(point);
            figureOfPoint_.push_back(index);
            // Picking reports the point under this number: its list index.
            point->setMode(number++);
            views_.addHandleDrawer(point);
        }
    }
    document_->setModified();
    views_.redraw(true);

    // The forms come first because the windows are opened on them. The four windows live as long
    // as the operation; setMode changes which one is visible instead of opening and closing them.
    planeForm_ = std::make_unique<QxArrangeOnPlaneForm>(*this, animated_);
    lineForm_ = std::make_unique<QxArrangeOnLineForm>(*this, animated_);
    scaleForm_ = std::make_unique<QxScaleControlPointsForm>(*this, animated_);
    planeWindow_ = openToolWindow(*planeForm_);
    planeForm_->writeFields();
    lineWindow_ = openToolWindow(*lineForm_);
    lineForm_->writeFields();
    scaleWindow_ = openToolWindow(*scaleForm_);
    scaleForm_->writeFields();

    form_ = std::make_unique<QxMoveControlPointsForm>(*this, animated_);
    window_ = openToolWindow(*form_);
    // The fields stay off until there is a selection to move.
    form_->enableMoveFields(false);

    // The history gate: undo stops at this step, and is off until the first
    // commit.
    document_->undoHistory().setUndoFloor();
    document_->undoHistory().enableUndoHistory(false);

    // This reads the remembered hideGuide, so the move form must exist by now.
    guide_ = std::make_unique<QxAxisManipulator>(views_.getMainInteractionView());
    guide_->visible = !form_->hideGuide;
    // The marker gets a plain pointer to the material, so markerMaterial_ must outlive its use.
    // The zero-length segment is a placeholder until updateScaleDirectionMarker sets the real one.
    markerMaterial_.reset(document_->getMaterialByColor(markerWhite, false, false));
    marker_ = std::make_unique<QxPointMarkerDrawer>(
        Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0)), 0, markerMaterial_.get());
}

// The order matters here. The views let go of the points before they are deleted, and the last
// move is committed while form_, the selection and the points still exist. The undo floor and the
// history switch are restored before that commit. The closing redraw stands outside the block so
// that the drawing lock is gone by then.
QxMoveControlPointsHandler::~QxMoveControlPointsHandler() {
    eraseRubberBands();
    {
        QxDrawingLock lock(&views_);
        views_.clearHandleDrawers();
        views_.deleteTemporaryDrawers();
        document_->undoHistory().clearUndoFloor();
        document_->undoHistory().enableUndoHistory(true);
        // In scale mode the scale form finishes its own change; in the other modes an open move is
        // committed when the form reports one and dropped otherwise.
        if (mode_ == scaleMode)
            scaleForm_->finishScale();
        else if (!selection_.empty())
            commitAndClearSelection();
        // A drawing lock that is still held is given back here, so that locks and unlocks balance.
        if (viewLockHeld_) {
            views_.unlockDrawing();
            viewLockHeld_ = false;
        }
        // The handler owns these points. Nothing after this may use pointList_ entries, and the
        // list is emptied at once.
        for (QxControlPoint* point : pointList_)
            delete point;
        pointList_.clear();
        std::vector<QxModelFigure*>& list = document_->getFigureList();
        // The constructor let in no negative index, so the upper bound is enough. It guards
        // against a figure list that has become shorter in the meantime.
        for (const int index : figures_)
            if (static_cast<std::size_t>(index) < list.size())
                list[static_cast<std::size_t>(index)]->endInteractiveEdit();
        discardPendingMove();
        views_.clearOverlayDrawers();
        views_.clearTemporaryDrawers();
        // The windows go before their forms; each is hidden and deleted later.
        const std::array<std::unique_ptr<QxOptionWindow>*, 4> windows = {&window_, &planeWindow_,
                                                                         &lineWindow_, &scaleWindow_};
        const std::array<QxControlPointToolForm*, 4> tools = toolForms();
        for (std::size_t k = 0; k < windows.size(); ++k) {
            windows[k]->reset();
            tools[k]->window = nullptr;
        }
    }
    views_.redraw(true);
}

std::array<QxControlPointToolForm*, 4> QxMoveControlPointsHandler::toolForms() const {
    return {form_.get(), planeForm_.get(), lineForm_.get(), scaleForm_.get()};
}

QxInteractionView* QxMoveControlPointsHandler::mainView() const {
    return views_.getMainInteractionView();
}

// ---- Small helpers ---------------------------------------------------------------

Qx3DPoint QxMoveControlPointsHandler::pointPosition(int index) const {
    // The bounds-checked at throws for an index outside the list, while most other methods here
    // subscript directly and rely on valid selection entries.
    return controlPointPosition(*pointList_.at(static_cast<std::size_t>(index)));
}

// Sorting brings points of one figure together, because numbering runs figure by figure, and it
// lets unique find duplicates, which it detects just between neighbours. {5, 2, 5, 0} becomes {0,
// 2, 5}.
void QxMoveControlPointsHandler::sortSelection() {
    std::sort(selection_.begin(), selection_.end());
    selection_.erase(std::unique(selection_.begin(), selection_.end()), selection_.end());
}

void QxMoveControlPointsHandler::markSelection(bool selected) {
    for (const int i : selection_)
        pointList_[static_cast<std::size_t>(i)]->setSelected(selected);
}

void QxMoveControlPointsHandler::addSelectionToTemporaryDrawers() {
    for (const int i : selection_)
        views_.addTemporaryDrawer(pointList_[static_cast<std::size_t>(i)]);
}

void QxMoveControlPointsHandler::setFieldsEnabled(bool enabled) { form_->enableMoveFields(enabled); }

// Both handles are cleared afterwards, so a repeated call does nothing. Callers erase before they
// change rubberBandView_, since the bands must be removed from the view that drew them.
void QxMoveControlPointsHandler::eraseRubberBands() {
    if (rubberBandView_ != nullptr) {
        if (rubberBandA_ != nullptr)
            rubberBandView_->removeRubberBand(rubberBandA_);
        if (rubberBandB_ != nullptr)
            rubberBandView_->removeRubberBand(rubberBandB_);
    }
    rubberBandA_ = nullptr;
    rubberBandB_ = nullptr;
}

void QxMoveControlPointsHandler::updateMetaSurface() {
    if (document_->updateMetaSurface())
        document_->setModified();
}

// Calls visit once per figure as long as the selection is sorted: points of figures 3, 3, 5 give
// visits to 3 and 5. An unsorted order such as 3, 5, 3 would visit figure 3 twice. The start value
// -1 matches no figure.
void QxMoveControlPointsHandler::forEachSelectedFigure(
    const std::function<void(QxModelFigure&)>& visit) const {
    std::vector<QxModelFigure*>& list = document_->getFigureList();
    int previous = -1;
    for (const int i : selection_) {
        const int figure = figureOfPoint_[static_cast<std::size_t>(i)];
        if (figure != previous)
            visit(*list[static_cast<std::size_t>(figure)]);
        previous = figure;
    }
}

// Opens a change on the selected figures that endFigureChanges must close. Both walk selection_,
// so the selection has to stay the same between the two calls.
void QxMoveControlPointsHandler::beginFigureChanges() {
    forEachSelectedFigure([](QxModelFigure& figure) { figure.beginChange(); });
}

void QxMoveControlPointsHandler::endFigureChanges() {
    forEachSelectedFigure([](QxModelFigure& figure) { figure.endChange(); });
}

std::vector<int> QxMoveControlPointsHandler::pickAt(QxInteractionView& view, int x, int y) const {
    std::vector<std::int32_t> hits;
    if (!view.pickControlPoints(hits, clickPickSize, clickPickSize, x, y) || hits.empty())
        return {};
    // The first valid hit decides the position, and comparison with it is exact. If hits 4 and 7
    // belong to figure 1 and hit 9 to figure 2, all at one position, the result is {4, 9}. Points
    // that coincide across figures are thus picked and moved together.
    std::vector<int> coincident;
    const int count = static_cast<int>(pointList_.size());
    for (const std::int32_t hit : hits) {
        if (hit < 0 || hit >= count)
            continue;
        if (coincident.empty()) {
            coincident.push_back(hit);
            continue;
        }
        const Qx3DPoint first = pointPosition(coincident.front());
        // The same position, each time from another figure than the point
        // taken before it.
        if (pointPosition(hit) == first &&
            figureOfPoint_[static_cast<std::size_t>(hit)] !=
                figureOfPoint_[static_cast<std::size_t>(coincident.back())])
            coincident.push_back(hit);
    }
    return coincident;
}

// Takes an index list instead of using selection_, because callers redraw points after the
// selection has been cleared. Indices outside the list are ignored.
void QxMoveControlPointsHandler::redrawControlPoints(const std::vector<int>& indices) {
    std::vector<QxDrawer*> drawers;
    for (const int i : indices)
        if (i >= 0 && static_cast<std::size_t>(i) < pointList_.size())
            drawers.push_back(pointList_[static_cast<std::size_t>(i)]);
    views_.redrawFigures(drawers);
}

// Returns true at the first selected point that has a path. A figure without a group node or a
// path table counts as having none, and the point's index is checked against the table because the
// table may be shorter.
bool QxMoveControlPointsHandler::selectionHasPaths() const {
    for (const int i : selection_) {
        const QxControlPoint* point = pointList_[static_cast<std::size_t>(i)];
        QxModelFigure* figure = point->getOwner();
        QxGroupNode* node = figure != nullptr ? figure->getGroup() : nullptr;
        if (node == nullptr)
            continue;
        QxMemberEntry entry;
        if (!node->copyMemberEntry(entry, figure) || !entry.controlPointPaths)
            continue;
        const std::size_t k = static_cast<std::size_t>(point->getIndex());
        if (k < entry.controlPointPaths->size() && (*entry.controlPointPaths)[k])
            return true;
    }
    return false;
}

// ---- The pending record ------------------------------------------------------------

void QxMoveControlPointsHandler::beginPendingMove() {
    // An earlier pending move is undone before a new record starts, so the next move begins at the
    // original positions. A drag that reaches 3 and then 5 records 3, goes back to 0 and records
    // 5, not 8. restoringPending_ is set just while this undo runs.
    if (pendingRecord_ != nullptr) {
        restoringPending_ = true;
        if (pendingCompound_)
            pendingCompound_->undo();
        else
            ownedPendingRecord_->undo();
        restoringPending_ = false;
        discardPendingMove();
    }
    if (animated_) {
        pendingCompound_ = std::make_unique<QxCompoundUndoRecord>();
        pendingCompound_->name = u"制御点の移動(アニメーション)";
        // In the animated operation one compound holds the point moves and the path changes, so a
        // single undo takes back both. pendingRecord_ and pathRecord_ are plain pointers to its
        // members and become invalid together with the compound.
        auto* moves = new QxMoveControlPointsUndoRecord();
        auto* paths = new QxControlPointPathsUndoRecord();
        pendingCompound_->addRecord(moves);
        pendingCompound_->addRecord(paths);
        pendingRecord_ = moves;
        pathRecord_ = paths;
    } else {
        ownedPendingRecord_ = std::make_unique<QxMoveControlPointsUndoRecord>();
        pendingRecord_ = ownedPendingRecord_.get();
    }
}

// Forgets the record without undoing it, so the points stay where they are. A caller that wants
// them back must undo first, as beginPendingMove does.
void QxMoveControlPointsHandler::discardPendingMove() {
    pendingCompound_.reset();
    ownedPendingRecord_.reset();
    pendingRecord_ = nullptr;
    pathRecord_ = nullptr;
}

void QxMoveControlPointsHandler::allowUndo(bool allowed) {
    document_->undoHistory().enableUndoHistory(allowed);
}

// Hands the open record to the document, which takes over the released pointer. The first commit
// also lifts the history lock, but undo is switched on just in move mode, because the tool modes
// keep it off while they run.
void QxMoveControlPointsHandler::commitPendingMove() {
    if (historyLocked_) {
        historyLocked_ = false;
        if (mode_ == moveMode)
            allowUndo(true);
    }
    if (pendingCompound_)
        document_->addUndoRecord(pendingCompound_.release());
    else if (ownedPendingRecord_)
        document_->addUndoRecord(ownedPendingRecord_.release());
    pendingRecord_ = nullptr;
    pathRecord_ = nullptr;
    document_->setModified();
}

void QxMoveControlPointsHandler::commitAndClearSelection() {
    if (!selection_.empty()) {
        // hasMove reads the amount kept by the form, so the form must still hold the old move when
        // this is called; callers reset it afterwards. A record without a noticeable move is
        // dropped and leaves no empty undo step. The null test covers a tiny move for which
        // moveSelectionBy kept no record.
        if (form_->hasMove() && pendingRecord_ != nullptr)
            commitPendingMove();
        else
            discardPendingMove();
        markSelection(false);
        selection_.clear();
    }
    setFieldsEnabled(false);
}

// ---- Moving points ------------------------------------------------------------------

void QxMoveControlPointsHandler::moveFigureControlPoints(std::vector<int>& indices,
                                                         QxModelFigure* figure,
                                                         std::vector<Qx3DPoint>& offsets) {
    // The same carry flag goes to the figure and into the record, so that the record describes the
    // move as it was made. It is off when the user asks for an independent move.
    const bool carry = !independentMove_;
    figure->setControlPointPositions(offsets, indices, carry);
    recordFigureMove(indices, figure, offsets, carry);
}

void QxMoveControlPointsHandler::recordFigureMove(std::vector<int>& indices, QxModelFigure* figure,
                                                  std::vector<Qx3DPoint>& offsets, bool carry) {
    if (pendingRecord_ != nullptr)
        pendingRecord_->addFigure(figure, offsets, indices, carry);
    // The path record takes in the figure before new keys are written, the same order
    // deleteAnimationPaths keeps before it removes paths. The keys go to the group node, so a
    // figure without one gets no keys.
    if (animated_ && pathRecord_ != nullptr) {
        pathRecord_->addFigure(figure, indices);
        if (QxGroupNode* node = figure->getGroup())
            node->recordControlPointKeys(figure, offsets, indices);
    }
}

void QxMoveControlPointsHandler::moveFigureControlPointsWithFalloff(
    std::vector<int>& indices, QxModelFigure* figure, std::vector<Qx3DPoint>& offsets,
    const QxControlPointFalloff& falloff) {
    figure->moveControlPoints(offsets, indices, falloff);
    // The falloff moved exactly the listed points: a redo moves only them.
    recordFigureMove(indices, figure, offsets, false);
}

// Moves the selection figure by figure. offsetOf receives indices into pointList_, while the run
// delivers the figure's own point indices. next advances through selection_ in step with the runs,
// which works because forEachFigureRun visits the same list in the same order.
void QxMoveControlPointsHandler::moveSelection(const std::function<Qx3DPoint(int)>& offsetOf,
                                               const QxControlPointFalloff* falloff) {
    std::vector<Qx3DPoint> offsets;
    std::size_t next = 0;
    forEachFigureRun(selection_, [&](QxModelFigure* figure, std::vector<int>& indices) {
        // The offsets of a run are taken after the runs before it moved.
        offsets.clear();
        for (std::size_t k = 0; k < indices.size(); ++k)
            offsets.push_back(offsetOf(selection_[next++]));
        if (falloff != nullptr) {
            // A copy is made per figure because the figure pointer is stored in the falloff and
            // the caller's object is constant.
            QxControlPointFalloff own = *falloff;
            own.figure = figure;
            moveFigureControlPointsWithFalloff(indices, figure, offsets, own);
        } else {
            moveFigureControlPoints(indices, figure, offsets);
        }
    });
}

// move is the total in world coordinates since the selection started, not a further step. After a
// total of 3, a call with 5 leaves the points at 5. The surface is invalidated before the points
// change and updated after, inside one drawing lock, and the optional redraw follows once the lock
// is released.
void QxMoveControlPointsHandler::moveSelectionBy(const Qx3DPoint& move, bool redraw) {
    if (selection_.empty())
        return;
    {
        QxDrawingLock lock(&views_);
        document_->invalidateMetaSurface();
        const bool moved = std::abs(move.x) >= zeroMoveTolerance ||
                           std::abs(move.y) >= zeroMoveTolerance ||
                           std::abs(move.z) >= zeroMoveTolerance;
        // This call puts the points back at their start even when the new move is zero. In that
        // case the fresh record has nothing to hold and is dropped, which is how the form's reset
        // works.
        beginPendingMove();
        if (!moved)
            discardPendingMove();
        QxInteractionView* view = mainView();
        // moveFigureControlPoints reads this flag, so it must be set before moveSelection runs.
        independentMove_ = view != nullptr && view->isCtrlDown();
        if (moved) {
            QxControlPointFalloff falloff = form_->makeFalloff();
            moveSelection([&move](int) { return move; }, form_->usesFalloff() ? &falloff : nullptr);
        }
        currentMove_ = move;
        // The next drag adds its vector to baseMove_, so a drag after a typed amount continues
        // from that amount.
        baseMove_ = currentMove_;
        updateMetaSurface();
    }
    if (redraw)
        views_.redraw(true);
}

void QxMoveControlPointsHandler::gather() {
    if (selection_.size() < 2)
        return;
    // deselect commits an earlier move as its own step and empties the selection, so the chosen
    // points are copied first and put back for moveSelection to work on.
    const std::vector<int> chosen = selection_;
    form_->deselect();
    selection_ = chosen;
    beginPendingMove();
    {
        QxDrawingLock lock(&views_);
        // The target is the mean position, fixed before any point moves. Points at (0,0,0),
        // (4,0,0) and (2,6,0) gather at (2,2,0), and the first of them gets the offset (2,2,0).
        Qx3DPoint centre(0, 0, 0);
        for (const int i : chosen)
            centre += pointPosition(i);
        centre = centre * (1.0 / static_cast<double>(chosen.size()));
        moveSelection([this, &centre](int i) { return centre - pointPosition(i); }, nullptr);
        selection_.clear();
        // Committed directly instead of through commitAndClearSelection, because the amount in the
        // form says nothing about this move.
        commitPendingMove();
        views_.deleteTemporaryDrawers();
    }
    views_.redraw(true);
    allowUndo(mode_ == moveMode);
    form_->updateButtons();
}

// ---- Control-point animation ----------------------------------------------------------

void QxMoveControlPointsHandler::forEachFigureRun(
    const std::vector<int>& points,
    const std::function<void(QxModelFigure*, std::vector<int>&)>& run) const {
    // Cuts the list into runs of neighbouring points of the same figure and calls run once for
    // each. With indices 0 to 3 in figure 3 and 4 to 5 in figure 5, the list {1, 3, 4} gives a
    // call with two points and then one with a single point. The callback may change the index
    // vector, since it is cleared after the call.
    std::vector<int> indices;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int i = points[k];
        indices.push_back(pointList_[static_cast<std::size_t>(i)]->getIndex());
        // The size test comes first, so points[k + 1] is not read beyond the last entry.
        const bool last = k + 1 == points.size() ||
                          figureOfPoint_[static_cast<std::size_t>(points[k + 1])] !=
                              figureOfPoint_[static_cast<std::size_t>(i)];
        if (!last)
            continue;
        run(document_->getFigureList()[static_cast<std::size_t>(figureOfPoint_[static_cast<std::size_t>(i)])],
            indices);
        indices.clear();
    }
}

void QxMoveControlPointsHandler::resetAnimationPositions() {
    if (selection_.empty())
        return;
    // moveAsOneStep clears the selection before it runs the moves, so the lambda works on this
    // copy.
    const std::vector<int> chosen = selection_;
    moveAsOneStep([this, &chosen] {
        forEachFigureRun(chosen, [this](QxModelFigure* figure, std::vector<int>& indices) {
            QxGroupNode* node = figure->getGroup();
            if (node == nullptr)
                return;
            std::vector<Qx3DPoint> offsets;
            node->getControlPointOffsets(figure, indices, offsets, false);
            bool any = false;
            // The negated offsets cancel the current displacement: a point displaced by (2,0,0)
            // moves by (-2,0,0). A figure whose offsets are all zero is left out and adds nothing
            // to the record.
            for (Qx3DPoint& d : offsets) {
                d = Qx3DPoint(0, 0, 0) - d;
                if (!(d == Qx3DPoint(0, 0, 0)))
                    any = true;
            }
            if (any)
                moveFigureControlPoints(indices, figure, offsets);
        });
    });
}

// Wraps moves into one undo step of its own. An open move of the selection is closed first, and
// the callback then finds selection_ empty, so it has to bring its own list of points. The commit
// is direct because the form does not know about these moves.
void QxMoveControlPointsHandler::moveAsOneStep(const std::function<void()>& moves) {
    commitAndClearSelection();
    {
        QxDrawingLock lock(&views_);
        document_->invalidateMetaSurface();
        beginPendingMove();
        moves();
        updateMetaSurface();
    }
    // The selection is empty here, so this takes the direction guide off before the redraw.
    updateDirectionGuide();
    views_.redraw(true);
    commitPendingMove();
    form_->updateButtons();
}

void QxMoveControlPointsHandler::deleteAnimationPaths() {
    if (!animated_ || selection_.empty())
        return;
    const std::vector<int> chosen = selection_;
    form_->deselect();
    auto step = std::make_unique<QxCompoundUndoRecord>();
    step->name = u"制御点の移動経路の削除";
    auto* paths = new QxControlPointPathsUndoRecord();
    step->addRecord(paths);
    // The record takes in the figures while their paths still exist; the second pass below removes
    // them. Swapping the two passes would leave the record without the paths an undo has to bring
    // back.
    forEachFigureRun(chosen, [paths](QxModelFigure* figure, std::vector<int>& indices) {
        paths->addFigure(figure, indices);
    });
    document_->addUndoRecord(step.release());
    forEachFigureRun(chosen, [](QxModelFigure* figure, std::vector<int>& indices) {
        QxGroupNode* node = figure->getGroup();
        if (node == nullptr)
            return;
        // The change is made through an entry copied from the node and takes effect when
        // setMemberEntry hands it back. Indices beyond the path table are passed over.
        QxMemberEntry entry;
        if (!node->copyMemberEntry(entry, figure) || !entry.controlPointPaths)
            return;
        for (const int index : indices)
            if (index >= 0 && static_cast<std::size_t>(index) < entry.controlPointPaths->size())
                (*entry.controlPointPaths)[static_cast<std::size_t>(index)].reset();
        node->setMemberEntry(figure, entry);
    });
    allowUndo(true);
    form_->updateButtons();
    views_.redraw(true);
}

// ---- The control-point animation file ----------------------------------------------------

std::vector<QxModelFigure*> QxMoveControlPointsHandler::operationFigures() const {
    // The order follows figures_. Writing and reading both use this list, so the values at
    // position f in the file belong to the figure at position f.
    std::vector<QxModelFigure*> list;
    list.reserve(figures_.size());
    for (const int index : figures_)
        list.push_back(document_->getFigureList()[static_cast<std::size_t>(index)]);
    return list;
}

bool QxMoveControlPointsHandler::writeAnimationFileTo(const std::filesystem::path& path) {
    return writeControlPointAnimationFile(path, controlPointAnimationValues(operationFigures()));
}

// Gives no path when the operation is not animated, when the document has no prompts, or when the
// user cancels. A returned path therefore implies that prompts() is not null, and the callers use
// it for error messages without a test of their own.
std::optional<std::filesystem::path> QxMoveControlPointsHandler::chooseAnimationFile(bool forSaving) const {
    QxDocumentPrompts* prompts = document_->prompts();
    if (!animated_ || prompts == nullptr)
        return std::nullopt;
    const std::optional<std::string> chosen =
        forSaving ? prompts->chooseSavePath(controlPointAnimationFileFilter)
                  : prompts->chooseOpenPath(controlPointAnimationFileFilter);
    if (!chosen)
        return std::nullopt;
    return std::filesystem::path(*chosen);
}

void QxMoveControlPointsHandler::writeAnimationFile() {
    const std::optional<std::filesystem::path> path = chooseAnimationFile(true);
    if (path && !writeAnimationFileTo(*path))
        document_->prompts()->showError(controlPointAnimationWriteFailedMessage);
}

// The file is read completely into values before a point moves. A result other than read returns
// at once, so a file that could not be read leaves the selection, the points and the history as
// they were. The point counts per figure are passed so that values[f] can be matched with
// indices[f].
QxControlPointAnimationReadResult
QxMoveControlPointsHandler::readAnimationFileFrom(const std::filesystem::path& path) {
    const std::vector<QxModelFigure*> figures = operationFigures();
    std::vector<std::vector<int>> indices;
    std::vector<std::size_t> counts;
    indices.reserve(figures.size());
    counts.reserve(figures.size());
    for (QxModelFigure* figure : figures) {
        indices.push_back(controlPointAnimationIndices(*figure));
        counts.push_back(indices.back().size());
    }
    QxControlPointAnimationValues values;
    const QxControlPointAnimationReadResult result =
        readControlPointAnimationFile(path, counts, values);
    if (result != QxControlPointAnimationReadResult::read)
        return result;

    moveAsOneStep([&] {
        for (std::size_t f = 0; f < figures.size(); ++f) {
            QxModelFigure* figure = figures[f];
            QxGroupNode* node = figure->getGroup();
            std::vector<Qx3DPoint> shown(indices[f].size(), Qx3DPoint(0, 0, 0));
            if (node != nullptr)
                node->getControlPointOffsets(figure, indices[f], shown, false);
            // The file holds local displacements: in world they turn with
            // the joint as it stands now.
            std::vector<Qx3DPoint> offsets(indices[f].size());
            for (std::size_t k = 0; k < offsets.size(); ++k) {
                const Qx3DPoint& local = values[f][k];
                const Qx3DPoint world =
                    node != nullptr ? rotateDirection(node->posedToWorld, local) : local;
                // The file gives the total displacement, so the part already present is
                // subtracted. With (1,0,0) shown and (4,0,0) wanted, the point moves by (3,0,0).
                // Without a group node shown stays zero and the local value is applied unrotated.
                offsets[k] = world - shown[k];
            }
            std::vector<int> moved = indices[f];
            moveFigureControlPoints(moved, figure, offsets);
        }
    });
    return result;
}

void QxMoveControlPointsHandler::readAnimationFile() {
    const std::optional<std::filesystem::path> path = chooseAnimationFile(false);
    if (!path)
        return;
    const QxControlPointAnimationReadResult result = readAnimationFileFrom(*path);
    if (result != QxControlPointAnimationReadResult::read)
        document_->prompts()->showError(controlPointAnimationReadMessage(result));
}

// ---- Guide ------------------------------------------------------------------------

void QxMoveControlPointsHandler::updateDirectionGuide() {
    // No guide is shown without points to move or while a destination is to be picked. The
    // highlighted part is cleared too, since a later press would otherwise drag along an axis that
    // is no longer visible.
    if (selection_.empty() || (mode_ == moveMode && form_->moveToPoint)) {
        views_.clearOverlayDrawers();
        guide_->highlightedPart = QxAxisManipulator::noPart;
        guideShown_ = false;
        return;
    }
    // The guide stands at the mean of the selected points, converted to user coordinates.
    // guideShown_ prevents adding the drawer twice, so code that clears the overlay drawers while
    // the operation goes on must reset it. Nothing is redrawn here; that is up to the caller.
    Qx3DPoint sum(0, 0, 0);
    for (const int i : selection_)
        sum += pointPosition(i);
    guide_->origin = document_->worldToUcs(sum * (1.0 / static_cast<double>(selection_.size())));
    if (!guideShown_) {
        views_.addOverlayDrawer(guide_.get());
        guideShown_ = true;
    }
}

void QxMoveControlPointsHandler::getSelectionBoundsInUcs(double& maxX, double& minX, double& maxY,
                                                         double& minY, double& maxZ,
                                                         double& minZ) const {
    // The limits start inverted, so the first point sets all six. For an empty selection they stay
    // inverted, with each maximum below its minimum, which a caller can recognise.
    maxX = maxY = maxZ = -9999999999.0;
    minX = minY = minZ = 9999999999.0;
    for (const int i : selection_) {
        const Qx3DPoint p = document_->worldToUcs(pointPosition(i));
        growOutBox(p, maxX, maxY, maxZ, minX, minY, minZ);
    }
}

// When scaling by direction the guide sits at the tip of the direction marker, otherwise at the
// scale centre. The marker update does its own drawing, so that branch returns before the redraw.
void QxMoveControlPointsHandler::placeScaleGuide() {
    if (scaleForm_->scaleByDirection) {
        updateScaleDirectionMarker();
        return;
    }
    guide_->origin = document_->worldToUcs(scaleForm_->getCentre());
    views_.redraw(true);
}

void QxMoveControlPointsHandler::updateScaleDirectionMarker() {
    if (!scaleForm_->scaleByDirection)
        return;
    // centre and values are user coordinates. The guide takes its origin in these, while the
    // marker needs world coordinates, so both ends are converted for it. A centre of (1,0,0) with
    // values (2,0,0) puts the guide at (3,0,0).
    const Qx3DPoint p1(scaleForm_->centre[0], scaleForm_->centre[1], scaleForm_->centre[2]);
    const Qx3DPoint p2 = p1 + Qx3DPoint(scaleForm_->values[0], scaleForm_->values[1],
                                        scaleForm_->values[2]);
    guide_->origin = p2;
    marker_->setSegment(Qx3DSegment(document_->ucsToWorld(p1), document_->ucsToWorld(p2)));
    views_.redrawTemporaryFigures();
}

void QxMoveControlPointsHandler::showScaleDirectionMarker(bool on) {
    if (on) {
        // The marker joins the temporary drawers first, because the update that follows redraws
        // those figures.
        views_.addTemporaryDrawer(marker_.get());
        updateScaleDirectionMarker();
    } else {
        views_.removeTemporaryDrawer(marker_.get());
        guide_->origin = document_->worldToUcs(scaleForm_->getCentre());
        views_.redraw(true);
    }
}

// ---- Mode switching ---------------------------------------------------------------

void QxMoveControlPointsHandler::setMode(int newMode) {
    if (newMode == mode_)
        return;
    // A tool needs points to work on, so leaving move mode without a selection does nothing.
    if (mode_ == moveMode) {
        if (selection_.empty())
            return;
        // The open move becomes its own undo step, but the points stay selected for the tool. The
        // commit reads the old amount in the form, so the form is set to zero after it; otherwise
        // hasMove would still report the finished move.
        const std::vector<int> chosen = selection_;
        commitAndClearSelection();
        selection_ = chosen;
        referenceIndex_ = selection_.front();
        form_->setMoveAndPosition(Qx3DPoint(0, 0, 0), pointPosition(referenceIndex_));
        markSelection(true);
    } else {
        form_->updateButtons();
        setFieldsEnabled(true);
    }
    // These modes may have the guide or marker on view. With guideShown_ reset,
    // updateDirectionGuide adds the guide again if the new mode uses it.
    if (mode_ == moveMode || mode_ == scaleMode) {
        views_.clearOverlayDrawers();
        views_.clearTemporaryDrawers();
        guideShown_ = false;
    }
    // Set before the forms and the guide are updated, since updateDirectionGuide and the help and
    // cursor methods choose by mode_.
    mode_ = newMode;
    form_->visible = newMode == moveMode;
    planeForm_->visible = newMode == planeMode;
    lineForm_->visible = newMode == lineMode;
    scaleForm_->visible = newMode == scaleMode;
    // The windows of the tools that do not run hide now; the running tool
    // shows its window when it has entered its mode.
    for (QxControlPointToolForm* tool : toolForms())
        if (!tool->visible || tool == form_.get())
            tool->writeFields();
    if (newMode == moveMode) {
        // Undo comes back on just when a commit of this operation has lifted the lock. Before that
        // there is no step of its own to undo.
        if (!historyLocked_)
            allowUndo(true);
        if (!form_->moveToPoint)
            updateDirectionGuide();
    } else {
        allowUndo(false);
        if (newMode == planeMode) {
            planeForm_->enterMode();
        } else if (newMode == lineMode) {
            lineForm_->enterMode();
        } else {
            scaleForm_->enterMode();
            // This places the guide at the mean of the points and puts it on view. When scaling by
            // direction, placeScaleGuide then shifts it to the tip of the marker and sets the
            // marker's segment before the marker is added.
            updateDirectionGuide();
            if (scaleForm_->scaleByDirection) {
                placeScaleGuide();
                views_.addTemporaryDrawer(marker_.get());
            }
        }
    }
    showHelpAndCursor();
    views_.redraw(true);
}

void QxMoveControlPointsHandler::showHelpAndCursor() {
    views_.showInteractionHelp();
    for (QxInteractionView* view : views_.getInteractionViews())
        view->updateViewCursor();
}

void QxMoveControlPointsHandler::getHelpText(std::u16string& text) {
    switch (mode_) {
    case planeMode:
        text = u"左クリック：3点で配列させる平面を指定します。右クリック：直前の点を解除します。";
        return;
    case lineMode:
        text = u"左クリック：2点で配列させる直線を指定します。右クリック：直前の点を解除します。";
        return;
    case scaleMode:
        text = scaleForm_->specifyCentre
                   ? u"左クリック：拡大中心を指定します。"
                   : u"左ドラッグ：選択されている制御点の位置を拡大/縮小します。右クリック：初期状態に戻します。";
        return;
    default:
        break;
    }
    // Range specification comes before moveToPoint, the same priority that a button press in move
    // mode gives them.
    if (form_->rangeSpecification)
        text = u"ドラッグ：影響を受ける領域の大きさを指定します。";
    else if (form_->moveToPoint)
        text = u"左クリック、ドラッグ：制御点を指定、または移動先を指定します。＋Shift：前の選択が解除されません。 +Ctrl：選択を解除します。右クリック、ドラッグ：選択を解除します。";
    else
        text = u"左クリック、ドラッグ：制御点を指定、または移動します。＋Shift：前の選択が解除されません。 +Ctrl：選択を解除します。右クリック、ドラッグ：選択を解除します。";
}

int QxMoveControlPointsHandler::getCursor() {
    switch (mode_) {
    case planeMode:
    case lineMode:
        return placementCursorId;
    case scaleMode:
        return scaleForm_->specifyCentre ? placementCursorId : scaleCursorId;
    default:
        return form_->rangeSpecification ? crossCursorId : moveCursorId;
    }
}

// ---- Mouse: dispatch ----------------------------------------------------------------

void QxMoveControlPointsHandler::onViewRepainted(QxInteractionView&) {
    // The repaint dropped the XOR bands of that view.
    rubberBandA_ = nullptr;
    rubberBandB_ = nullptr;
}

void QxMoveControlPointsHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    switch (mode_) {
    case moveMode:
        modeZeroButtonDown(point, view);
        break;
    case planeMode:
    case lineMode:
        pickedPointInMode(point, view);
        break;
    default:
        scaleButtonDown(point, view);
        break;
    }
}

void QxMoveControlPointsHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    switch (mode_) {
    case moveMode:
        buttonDown_ = true;
        pressPoint_ = point;
        form_->readFields();
        // The right button starts a deselection rectangle, as Ctrl with the left button does.
        // While a range is being specified it sizes the region instead.
        if (!form_->rangeSpecification)
            deselectingByRectangle_ = true;
        view.captureMouse();
        break;
    case planeMode:
        eraseRubberBands();
        planeForm_->dropPickedPoint();
        break;
    case lineMode:
        // There is a point to take back just while the second one is awaited.
        if (lineForm_->pointInput == 1) {
            eraseRubberBands();
            lineForm_->dropFirstPoint();
        }
        break;
    default:
        scaleForm_->reset();
        break;
    }
}

void QxMoveControlPointsHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (mode_ == moveMode) {
        modeZeroButtonUp(point, view, true);
    } else if (mode_ == scaleMode && buttonDown_) {
        buttonDown_ = false;
        scaleForm_->endDragChange();
        view.releaseMouseCapture();
    }
}

void QxMoveControlPointsHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (mode_ == moveMode)
        modeZeroButtonUp(point, view, false);
}

// A double click confirms a tool when pointInput is 0, that is, when no half-finished pick is
// waiting for further points. In the move and scale modes it does nothing.
void QxMoveControlPointsHandler::doubleClick() {
    if (mode_ == planeMode && planeForm_->pointInput == 0)
        planeForm_->ok();
    else if (mode_ == lineMode && lineForm_->pointInput == 0)
        lineForm_->ok();
}

void QxMoveControlPointsHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) { doubleClick(); }

void QxMoveControlPointsHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) { doubleClick(); }

void QxMoveControlPointsHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    switch (mode_) {
    case moveMode:
        modeZeroMouseMove(point, view);
        break;
    case planeMode: {
        const int n = planeForm_->pointInput;
        if (n == 0)
            break;
        double x1 = 0, y1 = 0;
        view.camera().worldToScreen(planeForm_->pickedWorldPoint(0), x1, y1);
        eraseRubberBands();
        rubberBandView_ = &view;
        // With one point picked the band is a line to the mouse. With two it is a closed triangle
        // from the first point over the mouse to the second and back, a preview of the plane's
        // three points.
        if (n == 1) {
            rubberBandA_ = view.addRubberBandLine(int(x1), int(y1), point.x, point.y);
        } else {
            double x2 = 0, y2 = 0;
            view.camera().worldToScreen(planeForm_->pickedWorldPoint(1), x2, y2);
            rubberBandA_ = view.addRubberBand(
                {{int(x1), int(y1)}, {point.x, point.y}, {int(x2), int(y2)}, {int(x1), int(y1)}});
        }
        break;
    }
    case lineMode:
        if (lineForm_->pointInput == 1) {
            double x1 = 0, y1 = 0;
            view.camera().worldToScreen(lineForm_->pickedWorldPoint(), x1, y1);
            eraseRubberBands();
            rubberBandView_ = &view;
            rubberBandA_ = view.addRubberBandLine(int(x1), int(y1), point.x, point.y);
        }
        break;
    default:
        scaleMouseMove(point, view);
        break;
    }
}

// ---- Mode 0 -----------------------------------------------------------------------

void QxMoveControlPointsHandler::sizeInfluenceRegion(QxInteractionView& view,
                                                     const QxMousePoint& point) {
    // Converts the dragged rectangle from pixels to view units: its width becomes the axis length
    // and half its height the radius. In an 800 by 600 view with an extent of 40 by 30, a drag of
    // 200 by 120 pixels gives a length of 10 and a radius of 3. The absolute values make the drag
    // direction irrelevant.
    double width = 0, height = 0;
    getViewExtent(view.camera(), width, height);
    form_->axisLength = static_cast<float>(std::abs(pressPoint_.x - point.x) /
                                           double(view.clientWidth()) * width);
    form_->radius = static_cast<float>(std::abs(pressPoint_.y - point.y) /
                                       double(view.clientHeight()) * height * 0.5);
    form_->writeFields();
}

// Starts a new move for the current selection. It expects that the earlier move was committed or
// dropped, because both move vectors go to zero. The form reports the first selected point, which
// may differ from the reference point. A caller that has chosen the reference itself passes false.
void QxMoveControlPointsHandler::showSelectionStart(bool setReference) {
    baseMove_ = currentMove_ = Qx3DPoint(0, 0, 0);
    markSelection(true);
    addSelectionToTemporaryDrawers();
    if (!selection_.empty()) {
        setFieldsEnabled(true);
        if (setReference)
            referenceIndex_ = selection_.front();
        form_->setMoveAndPosition(Qx3DPoint(0, 0, 0), pointPosition(selection_.front()));
    } else {
        setFieldsEnabled(false);
    }
}

// Decides what the press begins, in order of priority: sizing the region, deselecting with Ctrl, a
// selection rectangle, a drag of the present selection, or a new pick. The fields are read first
// so that the decision uses the current state of the check boxes.
void QxMoveControlPointsHandler::modeZeroButtonDown(QxMousePoint& point, QxInteractionView& view) {
    buttonDown_ = true;
    pressPoint_ = point;
    form_->readFields();
    if (form_->rangeSpecification) {
        eraseRubberBands();
        view.captureMouse();
        return;
    }
    if (view.isCtrlDown()) {
        deselectingByRectangle_ = true;
        view.captureMouse();
        return;
    }
    const std::vector<int> hits = pickAt(view, point.x, point.y);
    const bool shift = view.isShiftDown();
    // A press on empty space opens a rectangle when Shift is down or nothing is selected. With a
    // selection and no Shift it falls through and drags that selection, so the user need not hit a
    // point again.
    if (hits.empty() && (shift || selection_.empty())) {
        eraseRubberBands();
        selectingByRectangle_ = true;
        view.captureMouse();
        return;
    }
    moveToPointPending_ = form_->moveToPoint;
    if (moveToPointPending_)
        eraseRubberBands();
    view.captureMouse();
    dragging_ = false;
    // A highlighted guide part outranks points under the mouse; otherwise grabbing the guide near
    // a point would change the selection.
    if (hits.empty() || guide_->highlightedPart != QxAxisManipulator::noPart) {
        // A drag of the current selection.
        if (referenceIndex_ == -1 && !selection_.empty())
            referenceIndex_ = selection_.front();
        addSelectionToTemporaryDrawers();
        form_->updateButtons();
        return;
    }
    const std::vector<int> old = selection_;
    if (!selection_.empty())
        commitAndClearSelection();
    const int first = hits.front();
    // Three cases follow. With {2, 5} selected, hitting 5 keeps both and makes 5 the reference;
    // hitting 7 and 9 with Shift gives {2, 5, 7, 9} after sorting; hitting them without Shift
    // gives {7, 9}. The old list was copied because the commit emptied the selection.
    if (std::find(old.begin(), old.end(), first) != old.end()) {
        selection_ = old;
        referenceIndex_ = first;
    } else if (shift) {
        referenceIndex_ = first;
        selection_.clear();
        for (const int h : hits)
            if (std::find(old.begin(), old.end(), h) == old.end())
                selection_.push_back(h);
        selection_.insert(selection_.end(), old.begin(), old.end());
    } else {
        selection_ = hits;
        referenceIndex_ = first;
    }
    // The commit above switched the fields off, so they are enabled again for the new selection.
    setFieldsEnabled(true);
    // Sorting comes before the first point is reported and before a drag, since the grouping by
    // figure needs the order.
    sortSelection();
    baseMove_ = currentMove_ = Qx3DPoint(0, 0, 0);
    markSelection(true);
    addSelectionToTemporaryDrawers();
    form_->setMoveAndPosition(Qx3DPoint(0, 0, 0), pointPosition(selection_.front()));
    updateDirectionGuide();
    views_.redraw(true);
    form_->updateButtons();
}

Qx3DPoint QxMoveControlPointsHandler::restrictedVector(QxInteractionView& view, int dx, int dy,
                                                      const Qx3DPoint& base, bool useGuide) {
    // The guide part replaces the view's own restriction just for this conversion. The saved value
    // is put back so that the user's setting in the view is not lost.
    const int saved = view.moveRestriction;
    if (useGuide && guide_->highlightedPart != QxAxisManipulator::noPart)
        view.moveRestriction = guide_->highlightedPart;
    Qx3DPoint v;
    view.get3DVectorByMouseMove(v, dx, dy, base);
    view.moveRestriction = saved;
    return v;
}

void QxMoveControlPointsHandler::dragStep(QxMousePoint& point, QxInteractionView& view) {
    // The distance is measured from the press and not from the previous mouse event, which fits
    // the rule that a step replaces the one before it.
    const int dx = point.x - pressPoint_.x;
    const int dy = point.y - pressPoint_.y;
    independentMove_ = false;
    QxDrawingLock lock(&views_);
    if (view.isAltDown())
        independentMove_ = true;
    // The figure changes are opened once per drag, at the first movement. A press and release
    // without movement therefore opens none.
    if (!dragging_) {
        dragging_ = true;
        document_->invalidateMetaSurface();
        beginFigureChanges();
    }
    // The previous step is undone before the reference position is read, so the mouse distance is
    // converted at the same place in every step.
    beginPendingMove();
    const int reference = referenceIndex_ >= 0 ? referenceIndex_ : selection_.front();
    Qx3DPoint v = restrictedVector(view, dx, dy, pointPosition(reference), true);
    // Undoing also took back earlier drags of this selection, so their sum is added again. After a
    // drag of 4, a second one that has reached 3 moves the points from the start by 7.
    v += baseMove_;
    QxControlPointFalloff falloff = form_->makeFalloff();
    moveSelection([&v](int) { return v; }, form_->usesFalloff() ? &falloff : nullptr);
    form_->setMoveAndPosition(v, pointPosition(selection_.front()));
    currentMove_ = v;
    updateDirectionGuide();
    views_.redraw(true);
}

void QxMoveControlPointsHandler::modeZeroMouseMove(QxMousePoint& point, QxInteractionView& view) {
    const bool rectangle = selectingByRectangle_ || deselectingByRectangle_;
    // Without a button the mouse just looks for a guide part to highlight. During a drag this is
    // skipped, so the part grabbed at the press stays in force until the release.
    if (!buttonDown_) {
        if (guideShown_ && !rectangle && !form_->rangeSpecification && !moveToPointPending_ &&
            guide_->visible) {
            if (guide_->highlightPartAt(point, view))
                views_.drawOverlaysNow();
        }
        return;
    }
    if (rectangle) {
        eraseRubberBands();
        rubberBandView_ = &view;
        rubberBandA_ = view.addRubberBandRect(pressPoint_.x, pressPoint_.y, point.x, point.y);
        return;
    }
    if (form_->rangeSpecification) {
        eraseRubberBands();
        rubberBandView_ = &view;
        rubberBandA_ = view.addRubberBandRect(pressPoint_.x, pressPoint_.y, point.x, point.y);
        // The second band marks the axis of the influence region at half the height, in line with
        // the radius being half the dragged height. It sticks out by 10 pixels from the press and
        // mouse positions.
        const int m = static_cast<int>((pressPoint_.y + point.y) * 0.5);
        rubberBandB_ = view.addRubberBandLine(pressPoint_.x - 10, m, point.x + 10, m);
        sizeInfluenceRegion(view, point);
        return;
    }
    // While a destination is being chosen, a line from the reference point follows the mouse and
    // the points stay put; the move takes place on release.
    if (moveToPointPending_) {
        if (selection_.empty())
            return;
        const int reference = referenceIndex_ >= 0 ? referenceIndex_ : selection_.front();
        double x = 0, y = 0;
        view.camera().worldToScreen(pointPosition(reference), x, y);
        eraseRubberBands();
        rubberBandView_ = &view;
        rubberBandA_ = view.addRubberBandLine(int(x), int(y), point.x, point.y);
        return;
    }
    if (!selection_.empty() && !form_->moveToPoint)
        dragStep(point, view);
}

// Finishes what the press began. A release is ignored when buttonDown_ is off, as it is after the
// capture was lost.
void QxMoveControlPointsHandler::modeZeroButtonUp(QxMousePoint& point, QxInteractionView& view,
                                                  bool left) {
    if (!buttonDown_)
        return;
    buttonDown_ = false;
    if (selectingByRectangle_ || deselectingByRectangle_) {
        const bool selecting = selectingByRectangle_;
        selectingByRectangle_ = false;
        deselectingByRectangle_ = false;
        eraseRubberBands();
        view.releaseMouseCapture();
        // The pick area is given by its centre and size, with at least 10 pixels each way, so a
        // plain click works like a small rectangle. A press at (100,100) and release at (104,160)
        // picks around (102,130) with 10 by 60.
        const int cx = static_cast<int>((pressPoint_.x + point.x) * 0.5);
        const int cy = static_cast<int>((pressPoint_.y + point.y) * 0.5);
        const int width = std::max(10, std::abs(point.x - pressPoint_.x));
        const int height = std::max(10, std::abs(point.y - pressPoint_.y));
        std::vector<std::int32_t> picked;
        // An area without points changes nothing: the selection stays and its pending move remains
        // open.
        if (!view.pickControlPoints(picked, width, height, cx, cy) || picked.empty())
            return;
        // Changing the selection closes the pending move as an undo step. The commit empties and
        // unmarks the selection, so the old list is put back here and marked again by
        // showSelectionStart.
        const std::vector<int> old = selection_;
        commitAndClearSelection();
        selection_ = old;
        if (selecting) {
            referenceIndex_ = -1;
            for (const std::int32_t p : picked)
                if (p >= 0 && static_cast<std::size_t>(p) < pointList_.size() &&
                    std::find(selection_.begin(), selection_.end(), p) == selection_.end())
                    selection_.push_back(p);
            sortSelection();
            if (referenceIndex_ == -1 && !selection_.empty())
                referenceIndex_ = selection_.front();
        } else {
            // Points in the rectangle that are not selected are ignored, so the rectangle may
            // cover others.
            for (const std::int32_t p : picked) {
                if (std::find(selection_.begin(), selection_.end(), p) != selection_.end()) {
                    pointList_[static_cast<std::size_t>(p)]->setSelected(false);
                    std::erase(selection_, static_cast<int>(p));
                }
            }
        }
        showSelectionStart(!selecting);
        if (!form_->moveToPoint)
            updateDirectionGuide();
        views_.redraw(true);
        form_->updateButtons();
        return;
    }
    if (form_->rangeSpecification) {
        view.releaseMouseCapture();
        // Specifying the range lasts for one drag. The flag is cleared before sizeInfluenceRegion,
        // whose writeFields passes the form's values on to the dialog.
        form_->rangeSpecification = false;
        eraseRubberBands();
        sizeInfluenceRegion(view, point);
        views_.showInteractionHelp();
        if (!form_->moveToPoint)
            updateDirectionGuide();
        return;
    }
    views_.clearTemporaryDrawers();
    if (moveToPointPending_) {
        Qx3DPoint target;
        if (!selection_.empty() &&
            pointUnderMouse(view, point, target)) {
            const int reference = referenceIndex_ >= 0 ? referenceIndex_ : selection_.front();
            // The reference point has already moved by baseMove_, so the rest of the way is added
            // to it. If it started at x 0, stands at 4 and the target is 10, the total is 4 + 6 =
            // 10, which moveSelectionBy applies from the start.
            currentMove_ = baseMove_ + (target - pointPosition(reference));
            moveSelectionBy(currentMove_, true);
            form_->setMoveAndPosition(currentMove_, pointPosition(reference));
        } else {
            views_.redraw(true);
        }
        moveToPointPending_ = false;
        view.releaseMouseCapture();
        return;
    }
    // The release closes the figure changes but leaves the record pending. A further drag or typed
    // amount continues from baseMove_ and replaces the record, so several drags of one selection
    // end up as one undo step.
    if (dragging_) {
        {
            QxDrawingLock lock(&views_);
            if (left) {
                endFigureChanges();
                baseMove_ = currentMove_;
            }
            updateMetaSurface();
        }
        views_.redraw(true);
        view.releaseMouseCapture();
        return;
    }
    view.releaseMouseCapture();
}

void QxMoveControlPointsHandler::onCaptureLost(QxInteractionView& view) {
    if (!buttonDown_)
        return;
    eraseRubberBands();
    // Cleared before the capture is released, so a nested call of this method ends at its first
    // test.
    buttonDown_ = false;
    view.releaseMouseCapture();
    if (mode_ == scaleMode) {
        scaleForm_->endDragChange();
        return;
    }
    if (mode_ != moveMode || selectingByRectangle_ || deselectingByRectangle_ ||
        form_->rangeSpecification)
        return;
    views_.clearTemporaryDrawers();
    // Losing the capture abandons the choice of a destination and the points stay where they are.
    // A drag, by contrast, keeps what it has reached.
    if (moveToPointPending_) {
        moveToPointPending_ = false;
    } else if (dragging_) {
        // The change brackets close as on a release; the lock is taken and
        // released here as a pair.
        QxDrawingLock lock(&views_);
        endFigureChanges();
        baseMove_ = currentMove_;
        updateMetaSurface();
    }
}

// ---- Modes 1 and 2 ------------------------------------------------------------------

void QxMoveControlPointsHandler::pickedPointInMode(QxMousePoint& point, QxInteractionView& view) {
    // When no point is found under the mouse, the picks made so far remain and the user can click
    // again.
    Qx3DPoint p;
    if (!pointUnderMouse(view, point, p))
        return;
    if (mode_ == planeMode) {
        planeForm_->addPickedPoint(p);
        const int n = planeForm_->pointInput;
        eraseRubberBands();
        // Two plane points are joined by a fixed line until the next mouse move replaces it with
        // the triangle.
        if (n == 2) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            view.camera().worldToScreen(planeForm_->pickedWorldPoint(0), x1, y1);
            view.camera().worldToScreen(planeForm_->pickedWorldPoint(1), x2, y2);
            rubberBandView_ = &view;
            rubberBandA_ = view.addRubberBandLine(int(x1), int(y1), int(x2), int(y2));
        }
    } else {
        lineForm_->addPickedPoint(p);
        if (lineForm_->pointInput == 1)
            eraseRubberBands();
    }
}

// ---- Mode 3 ------------------------------------------------------------------------

void QxMoveControlPointsHandler::scaleButtonDown(QxMousePoint& point, QxInteractionView& view) {
    scaleForm_->readFields();
    // While the centre is being specified a click sets it and starts no drag. Otherwise the values
    // at the press are kept in dragStart, from which scaleMouseMove works out new values, and
    // beginDragChange opens a change that the release or a lost capture ends.
    if (scaleForm_->specifyCentre) {
        Qx3DPoint p;
        if (!pointUnderMouse(view, point, p))
            return;
        guide_->origin = document_->worldToUcs(p);
        views_.redraw(true);
        scaleForm_->setCentreFromPoint(p);
        return;
    }
    buttonDown_ = true;
    pressPoint_ = point;
    for (int k = 0; k < 3; ++k)
        scaleForm_->dragStart[k] = scaleForm_->values[k];
    view.captureMouse();
    scaleForm_->beginDragChange();
}

void QxMoveControlPointsHandler::scaleMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!buttonDown_)
        return;
    const int dx = point.x - pressPoint_.x;
    const int dy = point.y - pressPoint_.y;
    const Qx3DPoint centre = scaleForm_->getCentre();
    // By direction, the drag vector is added to the values held at the press, in user coordinates,
    // and becomes the new direction.
    if (scaleForm_->scaleByDirection) {
        const Qx3DPoint v =
            document_->worldToUcsVector(restrictedVector(view, dx, dy, centre, true));
        QxDrawingLock lock(&views_);
        scaleForm_->applyDirection(scaleForm_->dragStart[0] + v.x, scaleForm_->dragStart[1] + v.y,
                                   scaleForm_->dragStart[2] + v.z, false);
        return;
    }
    // With equal ratios the guide part is ignored, because one factor is used for the three axes
    // anyway.
    const Qx3DPoint v = document_->worldToUcsVector(
        restrictedVector(view, dx, dy, centre, !scaleForm_->sameRatio));
    const double size[3] = {scaleForm_->boxMax[0] - scaleForm_->boxMin[0],
                            scaleForm_->boxMax[1] - scaleForm_->boxMin[1],
                            scaleForm_->boxMax[2] - scaleForm_->boxMin[2]};
    const double moved[3] = {v.x, v.y, v.z};
    double factors[3];
    // The centre is taken as half a box side away from the edge, so moving by half the side
    // changes the factor by 1. With a side of 10 and a start of 1, a drag of 2.5 gives 1.5. A flat
    // side keeps its starting factor, which avoids dividing by nearly zero.
    for (int k = 0; k < 3; ++k)
        factors[k] = std::abs(size[k]) < zeroMoveTolerance
                         ? scaleForm_->dragStart[k]
                         : scaleForm_->dragStart[k] + 2.0 * moved[k] / size[k];
    // The axis with the largest change sets the common factor. From a start of 1, factors 1.2, 0.6
    // and 1.0 differ by 0.2, 0.4 and 0, so 0.6 is used for all three.
    if (scaleForm_->sameRatio) {
        const double start = scaleForm_->dragStart[0];
        const double ex = std::abs(factors[0] - start);
        const double ey = std::abs(factors[1] - start);
        const double ez = std::abs(factors[2] - start);
        const double f = ex > ey && ex > ez ? factors[0] : (ey > ez ? factors[1] : factors[2]);
        factors[0] = factors[1] = factors[2] = f;
    }
    QxDrawingLock lock(&views_);
    scaleForm_->applyFactors(factors[0], factors[1], factors[2], false);
}

// ---- Document events -----------------------------------------------------------------

void QxMoveControlPointsHandler::onAnimationFrameChanging() {
    // A plain move does not continue across frames. Ending the interaction may end this object, so
    // the method returns without touching a member again.
    if (!animated_) {
        views_.resetToDefaultInteraction();
        return;
    }
    // The move made at the old frame is committed before the frame changes. An open tool is
    // cancelled or closed through its form instead.
    if (mode_ == moveMode) {
        if (!selection_.empty()) {
            const std::vector<int> chosen = selection_;
            commitAndClearSelection();
            redrawControlPoints(chosen);
            form_->zeroValues();
            form_->updateButtons();
        }
    } else if (mode_ == planeMode) {
        planeForm_->cancel();
    } else if (mode_ == lineMode) {
        lineForm_->cancel();
    } else {
        scaleForm_->close();
    }
    if (!historyLocked_)
        allowUndo(true);
    // Unmarking walks the selection, so it comes before the clear. The enabling flags are then set
    // by hand and written to the dialog in one go.
    markSelection(false);
    selection_.clear();
    form_->moveFieldsEnabled = false;
    form_->deselectEnabled = false;
    form_->modeButtonsEnabled = false;
    form_->gatherEnabled = false;
    form_->writeFields();
    if (guideShown_) {
        views_.clearOverlayDrawers();
        guide_->highlightedPart = QxAxisManipulator::noPart;
        guideShown_ = false;
    }
}

// An open move is not yet in the history, so an undo would pass over it and take back an older
// step. Committing it first makes it the step that is undone. The points stay selected, and the
// form and both move vectors go to zero so that the same move is not counted again.
void QxMoveControlPointsHandler::onBeforeUndo() {
    if (selection_.empty() || !form_->hasMove() || pendingRecord_ == nullptr)
        return;
    commitPendingMove();
    baseMove_ = currentMove_ = Qx3DPoint(0, 0, 0);
    form_->setMoveAndPosition(Qx3DPoint(0, 0, 0), pointPosition(selection_.front()));
    referenceIndex_ = selection_.front();
}

// The undo may have moved the selected points, so the guide is placed at their new mean. It is
// left alone while a destination or a scale centre is being picked, and in the plane and line
// modes.
void QxMoveControlPointsHandler::onAfterUndo() {
    if ((mode_ == moveMode && !form_->moveToPoint) ||
        (mode_ == scaleMode && !scaleForm_->specifyCentre))
        updateDirectionGuide();
}
