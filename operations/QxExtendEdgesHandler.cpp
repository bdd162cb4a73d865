/*
 * Extrudes picked border edges of triangle meshes and subdivision surfaces and lets the user move
 * the new border. Phase 0 picks edges through edges_; phase 1 starts by building the new rows,
 * then moves them by typed values, drags or the axis manipulator. The whole extrusion sits in
 * pending_, an undo record outside the document's history, so a new row count can undo and rebuild
 * it. Leaving phase 1 stores that record if the border was moved and undoes it otherwise.
 * Movements are absolute: the setters shift the vertices by the difference from moveForm_.current,
 * which must match what the figures carry.
 */
#include "operations/QxExtendEdgesHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/QxCamera.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "mesh/QxTriangleMeshBevelEdits.h"
#include "operations/QxOperationStart.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <set>

QxExtendEdgesHandler::QxExtendEdgesHandler(QxViewManagerServices& views)
    : views_(views), document_(*views.document()), edges_(views),
      manipulator_(std::make_unique<QxAxisManipulator>(views.getMainInteractionView())) {
    document_.undoHistory().setUndoFloor();
    document_.undoHistory().enableUndoHistory(false);
    selectionForm_.ok = [this] { startBorderMove(); };
    selectionForm_.cancel = [&views] { views.resetToDefaultInteraction(); };
    moveForm_.apply = [this] { pressApply(); };
    moveForm_.zero = [this] { pressZero(); };
    moveForm_.backToSelection = [this] { returnToBorderSelection(); };
    moveForm_.end = [this] { pressEnd(); };
    moveForm_.close = [&views] { views.resetToDefaultInteraction(); };
    moveForm_.distanceModeChanged = [this] { distanceModeSwitched(); };
    views_.optionWindowOrigin(selectionForm_.windowPlace.x, selectionForm_.windowPlace.y);
    moveForm_.windowPlace = selectionForm_.windowPlace;
    openSelectionWindow();
}

// Settles the extrusion however the operation ends: one that was never moved, or was set back to
// zero, is undone, and a moved one becomes an undo step. In phase 0 nothing is pending and
// pushPending does nothing. The redraw waits until the drawing lock is gone.
QxExtendEdgesHandler::~QxExtendEdgesHandler() {
    {
        QxDrawingLock lock(&views_);
        edges_.removeBand();
        if (phase_ == 1 && !moveForm_.modified)
            takeBackPending();
        else
            pushPending();
        extruded_.clear();
        document_.undoHistory().clearUndoFloor();
        document_.undoHistory().enableUndoHistory(true);
        moveForm_.windowClosed();
        selectionWindow_.reset();
        moveWindow_.reset();
        edges_.clear();
        views_.clearOverlayDrawers();
        manipulator_.reset();
        if (collected_)
            document_.setModified();
    }
    views_.redraw(false);
}

void QxExtendEdgesHandler::openSelectionWindow() {
    selectionWindow_ = openOptionWindow(selectionForm_);
}

// Indices out of range and null figures are dropped without notice. Returns false when the
// remaining figures have no border edge, and then no drawers are shown.
bool QxExtendEdgesHandler::collectBorderEdges(const std::vector<int>& figureIndices) {
    figureIndices_ = figureIndices;
    figures_.clear();
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    for (const int index : figureIndices)
        if (index >= 0 && static_cast<std::size_t>(index) < list.size() &&
            list[static_cast<std::size_t>(index)] != nullptr)
            figures_.push_back(list[static_cast<std::size_t>(index)]);
    edges_.collect(figures_, QxEdgePickList::Kind::border);
    if (edges_.size() == 0) {
        views_.redraw(false);
        return false;
    }
    collected_ = true;
    edges_.show();
    updateBorderOkButton();
    views_.redraw(false);
    return true;
}

void QxExtendEdgesHandler::recollect() {
    extruded_.clear();
    // Passes a copy, because collectBorderEdges assigns its argument to figureIndices_.
    collectBorderEdges(std::vector<int>(figureIndices_));
}

void QxExtendEdgesHandler::updateBorderOkButton() {
    if (phase_ != 0)
        return;
    selectionForm_.okEnabled = edges_.anySelected();
    if (selectionWindow_)
        selectionWindow_->showFormValues();
}

// Restores the figures to their state before the extrusion and drops the record. Edge ids held by
// the drawers are not restored here; buildBorderExtrusion does that from its saved lists.
void QxExtendEdgesHandler::takeBackPending() {
    if (!pending_)
        return;
    QxDrawingLock lock(&views_);
    pending_->undo();
    pending_.reset();
}

void QxExtendEdgesHandler::pushPending() {
    if (!pending_)
        return;
    pending_->name = u"縁の延長";
    // The document's history takes over the record; pending_ is empty afterwards, so a second call
    // does nothing.
    document_.addUndoRecord(pending_.release());
}

// Builds the rows for the selected edges, first undoing an earlier extrusion if one is pending.
// Afterwards the drawers of the picked edges stand for the new outer edges, and extruded_ knows
// which vertices to move, with their weights and directions. The caller must have brought the
// movement back to zero, since the fresh rows start unmoved.
void QxExtendEdgesHandler::buildBorderExtrusion() {
    {
        QxDrawingLock lock(&views_);
        if (pending_) {
            takeBackPending();
            // After a build the drawers name the new edges, which the undo has just removed. If
            // edge 12 was extruded and its drawer now says 40, the rebuild has to start from 12
            // again.
            for (std::size_t k = 0; k < edges_.size() && k < savedIds_.size(); ++k) {
                edges_[k].edgeId = savedIds_[k];
                edges_[k].vertexA = savedA_[k];
                edges_[k].vertexB = savedB_[k];
            }
        }
        // Saved before the extrusion changes the drawers, for the next rebuild.
        savedIds_.clear();
        savedA_.clear();
        savedB_.clear();
        for (std::size_t k = 0; k < edges_.size(); ++k) {
            savedIds_.push_back(edges_[k].edgeId);
            savedA_.push_back(edges_[k].vertexA);
            savedB_.push_back(edges_[k].vertexB);
        }
        divisions_ = std::max(moveForm_.divisions, 1);
        pending_ = std::make_unique<QxCompoundUndoRecord>();
        extruded_.clear();
        Qx3DPoint sum{0, 0, 0};
        std::size_t count = 0;
        for (QxModelFigure* figure : figures_) {
            std::vector<std::size_t> picked;
            for (std::size_t k = 0; k < edges_.size(); ++k)
                if (edges_[k].selected && edges_[k].figure == figure)
                    picked.push_back(k);
            if (picked.empty())
                continue;
            // A set, so a vertex shared by neighbouring edges counts once in the centre: edges 3-4
            // and 4-5 add the three vertices 3, 4 and 5, not four. This is read before the figure
            // is extruded, so it is the centre of the original border.
            std::set<int> ends;
            for (const std::size_t k : picked) {
                ends.insert(edges_[k].vertexA);
                ends.insert(edges_[k].vertexB);
            }
            for (const int v : ends)
                if (const Qx3DPoint* p = movableVertex(*figure, v)) {
                    sum = sum + *p;
                    ++count;
                }
            QxVertexMoves moves;
            std::vector<int> newIds;
            std::vector<int> newA;
            std::vector<int> newB;
            QxUndoRecord* record = nullptr;
            if (figure->getType() == kFigureTriangleMesh) {
                std::vector<int> ids;
                for (const std::size_t k : picked)
                    ids.push_back(edges_[k].edgeId);
                auto built = extendEdgesWithUndo(*static_cast<QxTriangleMeshFigure*>(figure),
                                                 moves.vertices, moves.weights, moves.directions,
                                                 newIds, newA, newB, ids,
                                                 static_cast<unsigned>(divisions_));
                record = built.release();
            } else if (figure->getType() == kFigureSDivSurface) {
                auto* surface = static_cast<QxSDivSurfaceFigure*>(figure);
                QxSDivSurfaceMesh* mesh = surface->controlMesh();
                if (mesh != nullptr) {
                    std::vector<std::int32_t> ids;
                    for (const std::size_t k : picked)
                        ids.push_back(edges_[k].edgeId);
                    // The backup comes before extendBorderEdges, so undoing it brings back the
                    // surface as it was before the new rows.
                    auto* backup = new QxFigureBackupRecord(surface);
                    if (QxGroupNode* group = surface->getGroup())
                        group->clearMemberEntry(surface);
                    QxSDivSurfaceMesh::BorderExtensionResult result;
                    mesh->extendBorderEdges(ids, static_cast<unsigned>(divisions_), result);
                    // The control mesh has changed, so the derived subdivision and the face
                    // selection are brought up to its new size before anything uses them.
                    surface->updateSubdivision();
                    surface->lengthenFaceSelection();
                    moves.vertices.assign(result.newVertexIndices.begin(),
                                          result.newVertexIndices.end());
                    moves.weights = result.parameters;
                    for (const Qx3DVector& d : result.directions)
                        moves.directions.emplace_back(d.x, d.y, d.z);
                    // The new edge's id is one less than the reported edge count, so a count of 57
                    // gives id 56.
                    for (std::size_t e = 0; e < result.edgeCounts.size(); ++e) {
                        newIds.push_back(result.edgeCounts[e] - 1);
                        newA.push_back(result.startTops[e]);
                        newB.push_back(result.endTops[e]);
                    }
                    record = backup;
                }
            }
            // Figures of another type, or a surface without a control mesh, give no record and
            // keep their drawers as they are.
            if (record == nullptr)
                continue;
            pending_->addRecord(record);
            extruded_.add(figure, std::move(moves));
            // The new ids come in the order in which the picked ids were passed, so entry e
            // belongs to picked[e]. The loop stops at the shorter list.
            for (std::size_t e = 0; e < picked.size() && e < newIds.size(); ++e) {
                QxEdgePickDrawer& drawer = edges_[picked[e]];
                drawer.edgeId = newIds[e];
                drawer.vertexA = newA[e];
                drawer.vertexB = newB[e];
            }
        }
        // Without a movable end vertex the centre falls back to the world origin, which avoids
        // dividing by zero.
        centre_ = count == 0 ? Qx3DPoint(0, 0, 0) : sum * (1.0 / static_cast<double>(count));
        reference_ = centre_;
        placeManipulator();
        document_.setModified();
    }
    views_.redraw(false);
}

void QxExtendEdgesHandler::startBorderMove() {
    if (phase_ != 0 || !edges_.anySelected())
        return;
    selectionWindow_.reset();
    // The movement must be zero and the row count 1 before buildBorderExtrusion reads the form.
    moveForm_.reset();
    phase_ = 1;
    moveWindow_ = openOptionWindow(moveForm_);
    buildBorderExtrusion();
    showManipulatorByMode();
    document_.undoHistory().enableUndoHistory(false);
    views_.showInteractionHelp();
    views_.redraw(false);
}

// Goes back to picking. The old drawers are thrown away and the edges collected anew, because a
// kept extrusion has changed the border.
void QxExtendEdgesHandler::returnToBorderSelection() {
    if (phase_ != 1)
        return;
    {
        QxDrawingLock lock(&views_);
        if (!moveForm_.modified)
            takeBackPending();
        else
            pushPending();
        extruded_.clear();
        edges_.clear();
        if (manipulatorShown_) {
            views_.clearOverlayDrawers();
            manipulatorShown_ = false;
        }
    }
    moveForm_.windowClosed();
    moveWindow_.reset();
    // Phase and window come before the collecting: updateBorderOkButton does nothing outside phase
    // 0 and refreshes the window only if it is open.
    phase_ = 0;
    openSelectionWindow();
    collectBorderEdges(std::vector<int>(figureIndices_));
    // Lets the user undo an extrusion that was just stored.
    document_.undoHistory().enableUndoHistory(true);
    views_.showInteractionHelp();
}

void QxExtendEdgesHandler::showManipulatorByMode() {
    const bool show = phase_ == 1 && !moveForm_.distanceMode;
    // Adds or clears the overlay only on a change, so the manipulator is never registered twice.
    if (show == manipulatorShown_)
        return;
    manipulatorShown_ = show;
    if (show)
        views_.addOverlayDrawer(manipulator_.get());
    else
        views_.clearOverlayDrawers();
}

void QxExtendEdgesHandler::placeManipulator() {
    const Qx3DPoint typed = moveForm_.distanceMode ? Qx3DPoint(0, 0, 0)
                                                   : QxFormCoordinates::toPoint(moveForm_.typed);
    // The origin is in the user system, hence the conversion of the world centre. In distance mode
    // the typed x is a length, not a coordinate, and is left out.
    manipulator_->origin = document_.worldToUcs(centre_) + typed;
}

Qx3DPoint QxExtendEdgesHandler::currentWorld() const {
    return document_.ucsToWorldVector(moveForm_.current);
}

// Moves the border to an absolute movement in world axes. With (10, 0, 0) in place and (15, 0, 0)
// asked for, the vertices shift by (5, 0, 0). The old movement must be read before setCurrent
// overwrites it. Even a move to zero sets modified, so callers that mean a reset clear it
// afterwards.
void QxExtendEdgesHandler::setMoveVector(const Qx3DPoint& world, bool keepApplyMemory) {
    moveForm_.modified = true;
    {
        QxDrawingLock lock(&views_);
        extruded_.moveBy(world - currentWorld());
        moveForm_.setCurrent(document_.worldToUcsVector(world), keepApplyMemory);
        if (moveWindow_)
            moveWindow_->showFormValues();
    }
    placeManipulator();
    views_.redraw(false);
}

// The same for a distance: each vertex goes along its own direction, by the difference from the
// distance already in place.
void QxExtendEdgesHandler::setMoveDistance(double distance, bool keepApplyMemory) {
    moveForm_.modified = true;
    {
        QxDrawingLock lock(&views_);
        extruded_.moveAlongDirections(distance - moveForm_.current.x);
        moveForm_.setCurrent(Qx3DPoint(distance, 0, 0), keepApplyMemory);
        if (moveWindow_)
            moveWindow_->showFormValues();
    }
    placeManipulator();
    views_.redraw(false);
}

// Rebuilds the rows if the typed count differs from the built one. The movement goes to zero
// first, so that current matches the unmoved new rows. This also overwrites the typed values with
// zero, but keeps the last applied value and the step.
void QxExtendEdgesHandler::applyChangedDivisions() {
    if (moveForm_.divisions < 1) {
        moveForm_.divisions = 1;
        if (moveWindow_)
            moveWindow_->showFormValues();
    }
    if (moveForm_.divisions == divisions_)
        return;
    {
        QxDrawingLock lock(&views_);
        extruded_.beginChanges();
        if (moveForm_.distanceMode)
            setMoveDistance(0.0, true);
        else
            setMoveVector(Qx3DPoint(0, 0, 0), true);
        extruded_.endChanges();
    }
    buildBorderExtrusion();
}

void QxExtendEdgesHandler::pressApply() {
    if (phase_ != 1)
        return;
    // The target is taken first, because applyChangedDivisions may set the typed fields to zero.
    // That call also has its own beginChanges and endChanges, so it stays outside the pair below.
    const QxFloat3 target = moveForm_.applyTarget(divisions_);
    applyChangedDivisions();
    {
        QxDrawingLock lock(&views_);
        extruded_.beginChanges();
        if (moveForm_.distanceMode)
            setMoveDistance(target[0], true);
        else
            setMoveVector(document_.ucsToWorldVector(QxFormCoordinates::toPoint(target)), true);
        extruded_.endChanges();
    }
    // Mouse drags are projected at reference_, so it follows the border to its new place.
    reference_ = centre_ + currentWorld();
}

void QxExtendEdgesHandler::pressZero() {
    if (phase_ != 1)
        return;
    moveForm_.typed = {0.0f, 0.0f, 0.0f};
    applyChangedDivisions();
    {
        QxDrawingLock lock(&views_);
        extruded_.beginChanges();
        if (moveForm_.distanceMode)
            setMoveDistance(0.0, false);
        else
            setMoveVector(Qx3DPoint(0, 0, 0), false);
        extruded_.endChanges();
    }
    reference_ = centre_;
    // Cleared last, since the setters above have just set it. Leaving now undoes the extrusion
    // instead of storing an unmoved one.
    moveForm_.modified = false;
}

void QxExtendEdgesHandler::pressEnd() {
    if (phase_ == 1) {
        QxDrawingLock lock(&views_);
        applyChangedDivisions();
        extruded_.beginChanges();
        // Applies a value that was typed without pressing the apply button.
        if (moveForm_.typedDiffersFromCurrent()) {
            if (moveForm_.distanceMode)
                setMoveDistance(moveForm_.typed[0], false);
            else
                setMoveVector(
                    document_.ucsToWorldVector(QxFormCoordinates::toPoint(moveForm_.typed)), false);
        }
        extruded_.endChanges();
        // Group entries are refreshed after the last move, when the vertices are final.
        for (QxModelFigure* figure : extruded_.figures())
            if (QxGroupNode* group = figure->getGroup())
                group->updateMemberEntries();
    }
    views_.redraw(false);
    document_.setModified();
    // Comes last, as it ends the operation. The destructor then stores or undoes the pending
    // extrusion according to modified.
    views_.resetToDefaultInteraction();
}

// Runs after the flag has flipped, so distanceMode being true here means that the movement to take
// back was a vector, and false that it was a distance.
void QxExtendEdgesHandler::distanceModeSwitched() {
    if (phase_ != 1)
        return;
    applyChangedDivisions();
    {
        QxDrawingLock lock(&views_);
        extruded_.beginChanges();
    }
    // The movement of the mode left goes back to zero.
    if (moveForm_.distanceMode)
        setMoveVector(Qx3DPoint(0, 0, 0), false);
    else
        setMoveDistance(0.0, false);
    {
        QxDrawingLock lock(&views_);
        extruded_.endChanges();
    }
    reference_ = centre_;
    showManipulatorByMode();
    views_.redraw(false);
    moveForm_.modified = false;
}

void QxExtendEdgesHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (phase_ == 0) {
        edges_.press(point, view);
        return;
    }
    if (moving_)
        return;
    moveStart_ = point;
    moving_ = true;
    view.updateViewCursor();
    view.captureMouse();
    // Must run before the start values below are read, because a new row count sets the movement
    // to zero.
    applyChangedDivisions();
    {
        QxDrawingLock lock(&views_);
        extruded_.beginChanges();
    }
    if (moveForm_.distanceMode)
        moveStartDistance_ = moveForm_.current.x;
    else
        moveStartVector_ = currentWorld();
}

// Ends a pick in phase 0 or a move in phase 1. With Ctrl held, a left release deselects just like
// a right one.
void QxExtendEdgesHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (phase_ == 0) {
        if (view.isCtrlDown()) {
            onRButtonUp(point, view);
            return;
        }
        if (edges_.release(point, view, false))
            updateBorderOkButton();
        return;
    }
    if (!moving_)
        return;
    {
        QxDrawingLock lock(&views_);
        extruded_.endChanges();
    }
    if (!moveForm_.distanceMode)
        reference_ = centre_ + currentWorld();
    // Cleared before the capture is released, so that a lost-capture notice caused by the release
    // finds no move under way and returns early.
    moving_ = false;
    view.releaseMouseCapture();
    views_.redraw(false);
}

void QxExtendEdgesHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (phase_ == 0)
        edges_.press(point, view);
    else
        pressZero();
}

void QxExtendEdgesHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (phase_ == 0 && edges_.release(point, view, true))
        updateBorderOkButton();
}

// The movement is computed from the press point and the movement at that time, not from the
// previous mouse event, so rounding does not add up during a drag.
void QxExtendEdgesHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (phase_ == 0) {
        edges_.drag(point, view);
        return;
    }
    if (!moving_) {
        if (moveForm_.distanceMode)
            return;
        if (manipulator_->highlightPartAt(point, view))
            views_.drawOverlaysNow();
        return;
    }
    const int dx = point.x - moveStart_.x;
    const int dy = point.y - moveStart_.y;
    if (moveForm_.distanceMode) {
        double w = 0.0;
        double h = 0.0;
        getViewExtent(view.camera(), w, h);
        // At least 1, so a view without area cannot cause a division by zero.
        const double cw = std::max(1, view.clientWidth());
        const double ch = std::max(1, view.clientHeight());
        // Right and up count as positive. In a view of 800 x 600 pixels showing 40 x 30 units,
        // dragging 100 right and 60 up adds 5 + 3 = 8.
        double d = moveStartDistance_ + dx / cw * w - dy / ch * h;
        const double step = view.moveStep;
        // Ctrl flips the view's setting for stepping. Steps round toward zero: with a step of 5,
        // 12.7 becomes 10 and -12.7 becomes -10.
        if (view.moveStepInverted != view.isCtrlDown() && step > 0.0)
            d = (d > 0.0 ? std::floor(d / step) : std::ceil(d / step)) * step;
        setMoveDistance(d, false);
        return;
    }
    // The highlighted manipulator part replaces the view's own restriction for this one call, and
    // the old value is put back afterwards. Highlighting is not updated during a drag, so the part
    // under the pointer at the press stays in force.
    const int restriction = view.moveRestriction;
    if (manipulator_->highlightedPart != QxAxisManipulator::noPart)
        view.moveRestriction = manipulator_->highlightedPart;
    Qx3DPoint v{0, 0, 0};
    view.get3DVectorByMouseMove(v, dx, dy, reference_);
    view.moveRestriction = restriction;
    // With false, the dragged movement also becomes the last applied value and the step, so the
    // next apply repeats it.
    setMoveVector(moveStartVector_ + v, false);
}

void QxExtendEdgesHandler::onCaptureLost(QxInteractionView& view) {
    if (phase_ == 1) {
        // A default point will do, because onLButtonUp does not use the position in phase 1.
        QxMousePoint origin;
        onLButtonUp(origin, view);
    } else {
        edges_.cancel();
    }
}

void QxExtendEdgesHandler::onAnimationFrameChanging() { views_.resetToDefaultInteraction(); }

void QxExtendEdgesHandler::getHelpText(std::u16string& text) {
    text = phase_ == 1
               ? u"左ドラッグ：選択した縁を移動します。右クリック：移動を初期化します。"
               : u"左クリック、ドラッグ：縁上の辺を指定します。＋Shift：前の選択が解除されません。"
                 u"+Ctrl：選択を解除します。 右クリック、ドラッグ：選択を解除します。";
}

bool startExtendEdges(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    return startOperationIfFound<QxExtendEdgesHandler>(
        views,
        [figureIndices](QxExtendEdgesHandler& handler) {
            return handler.collectBorderEdges(figureIndices);
        },
        QxExtendEdgesHandler::noBorderEdgeMessage);
}
