/*
 * Runs a live offset from the first copy of the surface to one undo step or a full revert. build
 * makes the copies at zero offset and fills record_ and moved_; drags, typed values and buttons
 * then go through moveByVector or moveAlongNormals, which take a total offset and move the
 * vertices by its difference from form_->applied. Changes to vertices are bracketed by
 * beginChanges and endChanges of moved_, and a drag keeps that bracket open between button down
 * and button up. The destructor settles the outcome from commitOnClose.
 */
#include "operations/QxShellOffsetHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/QxCamera.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "mesh/QxTriangleMeshRefineEdits.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>

namespace {

// Start value of the running box limits, so the first real box replaces it. If no figure
// contributes a box, the limits cancel out: 0.5 * (-N + N) gives a centre of 0 on each axis.
constexpr double shellNoBox = 9999999999.0;

// Position of moved vertex `vertex` of the figure; null when it has none.
// The figure's member entry follows its new shape.
void shellRejoinGroup(QxModelFigure& figure) {
    QxGroupNode* group = figure.getGroup();
    if (group == nullptr)
        return;
    // Taking the figure out and adding it again makes the group enter it anew with its present
    // shape, so this has to run after the shape has changed or been restored.
    group->removeMember(&figure);
    group->addMember(&figure, true);
}

} // namespace

QxShellOffsetHandler::QxShellOffsetHandler(QxViewManagerServices& views, Kind kind,
                                           std::unique_ptr<QxShellOffsetForm> form,
                                           std::u16string helpText)
    : views_(views), document_(*views.document()), kind_(kind), helpText_(std::move(helpText)),
      form_(std::move(form)),
      manipulator_(std::make_unique<QxAxisManipulator>(views.getMainInteractionView())) {
    // The callbacks hold a bare `this`. The handler owns the form, so they have to be called only
    // while the handler lives.
    form_->ok = [this] { pressOk(); };
    form_->cancel = [this] { pressCancel(); };
    form_->apply = [this] { pressApply(); };
    form_->zero = [this] { pressZero(); };
    form_->normalModeChanged = [this] { normalModeSwitched(); };
    views_.optionWindowOrigin(form_->windowPlace.x, form_->windowPlace.y);
}

QxShellOffsetHandler::~QxShellOffsetHandler() {
    // A drag cut short still has the bracket open that onLButtonDown began. It is closed here
    // before the vertices are restored, and the unfinished drag is reverted whatever commitOnClose
    // says.
    if (dragging_) {
        QxDrawingLock lock(&views_);
        moved_.endChanges();
    }
    if (!form_->commitOnClose || dragging_)
        revert();
    else
        commit();
    form_->windowClosed();
    window_.reset();
    // The view was given a bare pointer to the manipulator, so the overlay list is emptied before
    // the manipulator is destroyed.
    views_.clearOverlayDrawers();
    manipulator_.reset();
    views_.redraw(false);
}

void QxShellOffsetHandler::revert() {
    QxDrawingLock lock(&views_);
    // Undo comes before the figures rejoin their groups, so that the groups see the restored
    // shapes. Without a record only the group entries and the modified state are refreshed.
    if (record_) {
        record_->undo();
        record_.reset();
    }
    for (QxModelFigure* figure : moved_.figures())
        shellRejoinGroup(*figure);
    document_.setModified();
}

void QxShellOffsetHandler::commit() {
    if (!record_)
        return;
    // Ownership of the record passes on here and record_ becomes null, so nothing later in this
    // object can undo the step.
    document_.addUndoRecord(record_.release());
    QxDrawingLock lock(&views_);
    for (QxModelFigure* figure : moved_.figures()) {
        if (figure->getType() == kFigureTriangleMesh) {
            QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure*>(figure)->getMesh();
            if (mesh != nullptr) {
                double volume = 0.0;
                Qx3DPoint centre;
                // A closed shell faces outward.
                if (kind_ == Kind::thickness && mesh->isClosed() &&
                    computeVolume(*mesh, volume, centre) && volume < 0.0) {
                    // A negative signed volume means the faces look inward, as happens when the
                    // copy was moved to the inner side of the surface. Open meshes are left alone,
                    // since they enclose no volume to take a sign from.
                    reverseMeshFaces(*mesh);
                    figure->updateShape();
                }
                mesh->updateBoundingBox();
            }
        }
        QxGroupNode* group = figure->getGroup();
        if (group != nullptr && group->isBoneJoint())
            group->updateMemberEntry(figure);
    }
}

// Makes the copy for one figure, fills `moves` with the vertices that will follow the offset and
// appends the undo data to `record`. On false nothing was appended, and the caller must not rely
// on the contents of `moves`.
bool QxShellOffsetHandler::buildFigure(QxModelFigure& figure, Moves& moves,
                                       QxCompoundUndoRecord& record) {
    if (figure.getType() == kFigureTriangleMesh) {
        auto& mesh = static_cast<QxTriangleMeshFigure&>(figure);
        if (kind_ == Kind::thickness) {
            auto built = giveMeshThicknessWithUndo(mesh, moves.vertices, moves.directions,
                                                   moves.weights, divisions_);
            if (!built)
                return false;
            record.addRecord(built.release());
            return true;
        }
        // The push's own record backs up texture coordinates, materials and
        // the shape; the selection it rewrites is kept first.
        auto attributes = std::make_unique<QxTriangleMeshAttributeUndoRecord>(&mesh);
        auto built = pushMeshPartWithUndo(mesh, moves.vertices, moves.directions, moves.weights,
                                          divisions_);
        if (!built)
            return false;
        // Both records are wrapped into one, so the outer record receives a single entry for this
        // mesh that covers the selection as well as the push.
        auto compound = std::make_unique<QxTriangleMeshEditUndoRecord>(&mesh);
        compound->addRecord(attributes.release());
        compound->addRecord(built.release());
        record.addRecord(compound.release());
        return true;
    }
    if (figure.getType() == kFigureSDivSurface) {
        auto& surface = static_cast<QxSDivSurfaceFigure&>(figure);
        std::vector<Qx3DVector> directions;
        const auto rows = static_cast<unsigned>(divisions_);
        QxUndoRecord* built =
            kind_ == Kind::thickness
                ? surface.giveThickness(rows, moves.vertices, directions, moves.weights)
                : surface.pushSelectedFaces(rows, moves.vertices, directions, moves.weights);
        // The surface reports directions as Qx3DVector while Moves stores another type, so they
        // are copied over one by one in the same order, keeping them in step with the vertices.
        moves.directions.clear();
        for (const Qx3DVector& d : directions)
            moves.directions.emplace_back(d.x, d.y, d.z);
        if (built == nullptr) {
            // A failed call may have left some vertices or weights behind; emptying all lists
            // keeps later moves from touching this figure.
            moves = {};
            return false;
        }
        record.addRecord(built);
        return true;
    }
    return false;
}

void QxShellOffsetHandler::build(const std::vector<int>& figureIndices) {
    // Remembered so that a change of wall rows can run the same build again.
    figureIndices_ = figureIndices;
    moved_.clear();
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    {
        QxDrawingLock lock(&views_);
        // The clamped number goes to both divisions_ and the form. A typed 0 becomes 1 in both
        // places, so the next comparison in rebuildIfDivisionsChanged finds no difference.
        divisions_ = QxShellOffsetForm::clampedDivisions(form_->divisionsInput);
        form_->divisionsInput = divisions_;
        record_ = std::make_unique<QxCompoundUndoRecord>();
        record_->name = kind_ == Kind::thickness ? u"厚み付け" : u"部分押し出し";
        double boxMax[3] = {-shellNoBox, -shellNoBox, -shellNoBox};
        double boxMin[3] = {shellNoBox, shellNoBox, shellNoBox};
        Qx3DPoint sum{0, 0, 0};
        std::size_t count = 0;
        for (const int index : figureIndices) {
            // Indices outside the list, empty entries and other figure types are passed over and
            // do not enter moved_.
            if (index < 0 || static_cast<std::size_t>(index) >= list.size())
                continue;
            QxModelFigure* figure = list[static_cast<std::size_t>(index)];
            if (figure == nullptr || (figure->getType() != kFigureTriangleMesh &&
                                      figure->getType() != kFigureSDivSurface))
                continue;
            if (kind_ == Kind::thickness) {
                double b[6];
                // Measured before buildFigure changes the figure, in the user system. The first
                // three values serve as the maxima and the last three as the minima.
                figure->getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5],
                                                  document_.getWorldToUcsMatrix());
                for (int c = 0; c < 3; ++c) {
                    boxMax[c] = std::max(boxMax[c], b[c]);
                    boxMin[c] = std::min(boxMin[c], b[3 + c]);
                }
            }
            Moves moves;
            if (buildFigure(*figure, moves, *record_)) {
                // For the push, the centre is the mean of the moving vertices: two of them at x =
                // 2 and x = 6 give x = 4. The sum runs over all figures, so a figure with more
                // moving vertices weighs more.
                for (const int v : moves.vertices) {
                    if (const Qx3DPoint* p = movableVertex(*figure, v)) {
                        sum = sum + *p;
                        ++count;
                    }
                }
            } else {
                moves = {};
            }
            // A figure whose build failed is entered too, with empty moves. It then does not move,
            // but still takes part in the group updates at the end.
            moved_.add(figure, std::move(moves));
            shellRejoinGroup(*figure);
        }
        if (kind_ == Kind::thickness) {
            // The thickness finds its centre in the user system and converts it to world; the push
            // below averages world positions and converts the other way. Both members must
            // describe the same point, because the manipulator uses one and the drag the other.
            centreUcs_ = Qx3DPoint(0.5 * (boxMax[0] + boxMin[0]), 0.5 * (boxMax[1] + boxMin[1]),
                                   0.5 * (boxMax[2] + boxMin[2]));
            centreWorld_ = document_.ucsToWorld(centreUcs_);
        } else if (count > 0) {
            centreWorld_ = sum * (1.0 / static_cast<double>(count));
            centreUcs_ = document_.worldToUcs(centreWorld_);
        } else {
            // Nothing moves: the user system's origin.
            centreUcs_ = Qx3DPoint(0, 0, 0);
            centreWorld_ = document_.ucsToWorld(centreUcs_);
        }
        // The first drag is measured at the centre; onLButtonUp moves this point along with the
        // upper part.
        dragBase_ = centreWorld_;
        document_.setModified();
    }
    manipulator_->origin = centreUcs_;
    showManipulatorByMode();
    views_.redraw(false);
}

void QxShellOffsetHandler::showManipulatorByMode() {
    const bool show = !form_->normalMode;
    // Without this test, a rebuild in vector mode would register the manipulator a second time.
    if (show == overlayShown_)
        return;
    overlayShown_ = show;
    if (show)
        views_.addOverlayDrawer(manipulator_.get());
    else
        views_.clearOverlayDrawers();
}

void QxShellOffsetHandler::updateManipulator() {
    // Called for vector moves only. In normal mode applied.x is a distance along the normals and
    // not a displacement of the centre.
    manipulator_->origin = centreUcs_ + form_->applied;
}

Qx3DPoint QxShellOffsetHandler::appliedVectorWorld() const {
    return document_.ucsToWorldVector(form_->applied);
}

// `world` is the total offset from the built position, not a step. With (2, 0, 0) applied and (5,
// 0, 0) asked for, the vertices move by (3, 0, 0), and repeating the call moves them by zero.
void QxShellOffsetHandler::moveByVector(const Qx3DPoint& world, bool keepApplyMemory) {
    // Any move marks the operation as worth keeping. Callers that want a revert on closing
    // therefore clear the flag after their move.
    form_->commitOnClose = true;
    {
        QxDrawingLock lock(&views_);
        // The difference is taken from form_->applied, so the vertices have to move before
        // setApplied overwrites it.
        moved_.moveBy(world - appliedVectorWorld());
        form_->setApplied(document_.worldToUcsVector(world), keepApplyMemory);
        if (window_)
            window_->showFormValues();
    }
    updateManipulator();
    views_.redraw(false);
}

// The counterpart for normal mode, again with a total: 1.5 applied and 2 asked for moves the
// vertices by 0.5 along their directions. The distance is kept in applied.x and the other two
// components are zero.
void QxShellOffsetHandler::moveAlongNormals(double distance, bool keepApplyMemory) {
    form_->commitOnClose = true;
    {
        QxDrawingLock lock(&views_);
        moved_.moveAlongDirections(distance - form_->applied.x);
        form_->setApplied(Qx3DPoint(distance, 0, 0), keepApplyMemory);
        if (window_)
            window_->showFormValues();
    }
    views_.redraw(false);
}

// Does nothing while the clamped row count equals the built one. Otherwise the figures return to
// their state before the build and are built again, which leaves the applied offset at zero;
// callers that need the earlier offset must read it first.
void QxShellOffsetHandler::rebuildIfDivisionsChanged() {
    form_->divisionsInput = QxShellOffsetForm::clampedDivisions(form_->divisionsInput);
    if (form_->divisionsInput == divisions_)
        return;
    {
        QxDrawingLock lock(&views_);
        moved_.beginChanges();
        // The apply memory is kept, because this return to zero belongs to the rebuild and must
        // not start a new series.
        if (form_->normalMode)
            moveAlongNormals(0.0, true);
        else
            moveByVector(Qx3DPoint(0, 0, 0), true);
        moved_.endChanges();
        if (record_) {
            // The old shells have to be gone before build runs, or it would take them as its input
            // and put a shell around a shell.
            record_->undo();
            record_.reset();
        }
    }
    // A copy is passed because build assigns its parameter to figureIndices_ itself.
    build(std::vector<int>(figureIndices_));
}

void QxShellOffsetHandler::pressOk() {
    {
        QxDrawingLock lock(&views_);
        rebuildIfDivisionsChanged();
        moved_.beginChanges();
        if (form_->normalMode) {
            // An offset that already matches the applied one, within the form's tolerance, causes
            // no further move. This covers the usual OK after a drag, where the fields show the
            // dragged value.
            if (form_->offsetDiffersFromApplied())
                moveAlongNormals(form_->offset[0], false);
        } else if (form_->offsetDiffersFromApplied()) {
            moveByVector(document_.ucsToWorldVector(QxFormCoordinates::toPoint(form_->offset)),
                         false);
        }
        moved_.endChanges();
        for (QxModelFigure* figure : moved_.figures())
            if (QxGroupNode* group = figure->getGroup())
                group->updateMemberEntries();
    }
    views_.redraw(false);
    // The destructor reads this flag, so it is set before the interaction is reset. Setting it
    // here also lets OK keep a shell at zero offset after "0" had cleared the flag.
    form_->commitOnClose = true;
    views_.resetToDefaultInteraction();
}

// Brings the upper part back to zero but leaves the operation running. Closing now reverts, unless
// OK or another move follows and sets commitOnClose again.
void QxShellOffsetHandler::pressZero() {
    form_->offset = {0.0f, 0.0f, 0.0f};
    if (window_)
        window_->showFormValues();
    {
        QxDrawingLock lock(&views_);
        rebuildIfDivisionsChanged();
        moved_.beginChanges();
        if (form_->normalMode)
            moveAlongNormals(0.0, false);
        else
            moveByVector(Qx3DPoint(0, 0, 0), false);
        moved_.endChanges();
    }
    views_.redraw(false);
    // Has to come last, as the moves above set the flag to true.
    form_->commitOnClose = false;
}

void QxShellOffsetHandler::pressApply() {
    // The target is read before the rebuild, which zeroes the offset fields and updates
    // divisions_; afterwards applyTarget could see neither the typed value nor the changed rows.
    const QxFloat3 target = form_->applyTarget(divisions_);
    {
        QxDrawingLock lock(&views_);
        rebuildIfDivisionsChanged();
        moved_.beginChanges();
        // The apply memory is kept so that the next press can go on by the same step.
        if (form_->normalMode)
            moveAlongNormals(target[0], true);
        else
            moveByVector(document_.ucsToWorldVector(QxFormCoordinates::toPoint(target)), true);
        moved_.endChanges();
    }
    views_.redraw(false);
}

void QxShellOffsetHandler::pressCancel() {
    form_->commitOnClose = false;
    views_.resetToDefaultInteraction();
}

// Runs when form_->normalMode already holds the new mode, so the branches below are crossed: with
// normal mode now on, it is the vector offset that is taken back.
void QxShellOffsetHandler::normalModeSwitched() {
    {
        QxDrawingLock lock(&views_);
        rebuildIfDivisionsChanged();
        moved_.beginChanges();
    }
    // The offset of the mode left goes back to zero.
    if (form_->normalMode)
        moveByVector(Qx3DPoint(0, 0, 0), false);
    else
        moveAlongNormals(0.0, false);
    {
        QxDrawingLock lock(&views_);
        moved_.endChanges();
    }
    // The offset is zero at this point, so a manipulator that reappears stands at the centre,
    // where its origin was left.
    showManipulatorByMode();
    views_.redraw(false);
    form_->commitOnClose = false;
}

void QxShellOffsetHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    pressPoint_ = point;
    dragging_ = true;
    view.updateViewCursor();
    view.captureMouse();
    // Comes before the drag's own bracket, because a rebuild opens and closes one itself and
    // refills moved_. It may also zero the offset, so the start values of the drag are read after
    // it.
    rebuildIfDivisionsChanged();
    {
        QxDrawingLock lock(&views_);
        // Stays open for the whole drag; onLButtonUp closes it, or the destructor if the drag does
        // not get that far.
        moved_.beginChanges();
    }
    if (form_->normalMode)
        dragStartDistance_ = form_->applied.x;
    else
        dragStartVector_ = appliedVectorWorld();
}

void QxShellOffsetHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_) {
        if (form_->normalMode)
            return;
        if (manipulator_->highlightPartAt(point, view))
            views_.drawOverlaysNow();
        return;
    }
    if (form_->normalMode) {
        double w = 0.0;
        double h = 0.0;
        getViewExtent(view.camera(), w, h);
        // At least 1, so that a window without area does not cause a division by zero.
        const double cw = std::max(1, view.clientWidth());
        const double ch = std::max(1, view.clientHeight());
        // Right and up increase the distance. With a view 200 by 150 units on 800 by 600 pixels,
        // 40 pixels right give 10 and 20 pixels up give 5, so a drag starting at 3 reaches 18.
        double d = (point.x - pressPoint_.x) / cw * w - (point.y - pressPoint_.y) / ch * h +
                   dragStartDistance_;
        const double step = view.moveStep;
        // Ctrl flips the view's setting, so the step applies when exactly one of the two is on.
        // The total is cut toward zero to whole steps: with step 2, 7.4 becomes 6 and -7.4 becomes
        // -6.
        if (view.moveStepInverted != view.isCtrlDown() && step > 0.0)
            d = (d > 0.0 ? std::floor(d / step) : std::ceil(d / step)) * step;
        moveAlongNormals(d, false);
        return;
    }
    // The highlighted axis or plane replaces the view's own restriction for this one conversion
    // only, and the old value is put back right after it.
    const int restriction = view.moveRestriction;
    if (manipulator_->highlightedPart != QxAxisManipulator::noPart)
        view.moveRestriction = manipulator_->highlightedPart;
    Qx3DPoint delta{0, 0, 0};
    view.get3DVectorByMouseMove(delta, point.x - pressPoint_.x, point.y - pressPoint_.y, dragBase_);
    view.moveRestriction = restriction;
    // The delta counts from the press point, so the start offset is added afresh at each mouse
    // move and rounding does not build up over the drag.
    moveByVector(dragStartVector_ + delta, false);
}

void QxShellOffsetHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    if (!dragging_)
        return;
    {
        QxDrawingLock lock(&views_);
        moved_.endChanges();
    }
    if (!form_->normalMode)
        dragBase_ = centreWorld_ + appliedVectorWorld();
    // Cleared before the capture is released, so that a capture-lost call arriving from the
    // release returns at the test above and does not close the bracket twice.
    dragging_ = false;
    view.releaseMouseCapture();
    views_.redraw(false);
}

void QxShellOffsetHandler::onCaptureLost(QxInteractionView& view) {
    QxMousePoint origin;
    // Losing the capture ends the drag at its present offset. The point is a dummy, since
    // onLButtonUp does not read it.
    onLButtonUp(origin, view);
}

void QxShellOffsetHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) { pressZero(); }
