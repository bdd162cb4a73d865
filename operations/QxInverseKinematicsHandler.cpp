/*
 * Turns mouse input into joint drags or joint locks, depending on the form's check box. In a drag
 * the press picks a marker, records the joint set and opens pending undo records; each move takes
 * back the previous solve and solves again from the press state; the release commits the records
 * as one history entry. Losing the capture or destroying the handler undoes them instead. Markers
 * are found by their index in one list, which the views' drawers and the selection point into, so
 * those pointers have to go before the list is cleared.
 */
#include "operations/QxInverseKinematicsHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxIkJointLockRecord.h"
#include "figures/groups/QxJointStateUndoRecord.h"
#include "figures/groups/QxJointUndoRecord.h"
#include "interaction/QxInteractionView.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Width and height of the box a press picks with; a release picks with the dragged rectangle
// instead.
constexpr int ikPickBox = 10;

// Used for beginChange at the press and endChange when the drag ends. The calls pair up because
// both walks go over the joints recorded at the press.
void ikForEachMember(const std::vector<QxGroupNode*>& nodes, void (QxModelFigure::*call)()) {
    std::vector<QxModelFigure*> figures;
    for (QxGroupNode* node : nodes) {
        figures.clear();
        node->getMembers(figures);
        for (QxModelFigure* figure : figures)
            (figure->*call)();
    }
}

} // namespace

QxInverseKinematicsHandler::QxInverseKinematicsHandler(QxViewManagerServices& views)
    : views_(views) {
    // Closing goes through the view manager, so this callback needs only the views and not the
    // handler.
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.fixModeChanged = [this] { rebuildMarkers(); };
    views.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);

    QxUndoHistory& history = document().undoHistory();
    // The floor keeps undo from stepping back past the start of the operation. History stays
    // switched off until a finished drag turns it on in onButtonUp.
    history.setUndoFloor();
    history.enableUndoHistory(false);

    addMarkers(true);
    views_.lockDrawing();
    for (const auto& marker : markers_)
        views_.addHandleDrawer(marker.get());
    views_.unlockDrawing();
    views_.redraw(true);
    manipulator_ = std::make_unique<QxAxisManipulator>(views.getMainInteractionView());
}

QxInverseKinematicsHandler::~QxInverseKinematicsHandler() {
    // The callbacks are cut first, so nothing the form does during teardown can reach a handler
    // that is partly gone.
    form_.endOperation = nullptr;
    form_.fixModeChanged = nullptr;
    // Ending during a drag takes the scene back to the press.
    undoPending();
    rubberBand_.remove();
    views_.lockDrawing();
    // The views hold plain pointers to the markers and the manipulator, so both drawer lists are
    // emptied before their owners are destroyed.
    views_.clearHandleDrawers();
    views_.clearOverlayDrawers();
    manipulator_.reset();
    selected_ = nullptr;
    markers_.clear();
    window_.reset();
    QxUndoHistory& history = document().undoHistory();
    history.clearUndoFloor();
    history.enableUndoHistory(history.isEnabled());
    views_.unlockDrawing();
    views_.redraw(true);
}

CMy3DViewDoc& QxInverseKinematicsHandler::document() const { return *views_.document(); }

// A marker's number is its index in the list, which pickMarkers relies on. With ends, the first
// joint gets 0 and 1 and the second 2 and 3; without ends they get 0 and 1. Null nodes and nodes
// of kind 0 get no marker. Callers register the drawers afterwards.
void QxInverseKinematicsHandler::addMarkers(bool withEnds) {
    for (QxGroupNode* node : document().getGroupList()) {
        if (node == nullptr || node->getKind() == 0)
            continue;
        markers_.push_back(
            std::make_unique<QxIkJointMarker>(static_cast<int>(markers_.size()), node, 0));
        if (withEnds)
            markers_.push_back(
                std::make_unique<QxIkJointMarker>(static_cast<int>(markers_.size()), node, 1));
    }
}

void QxInverseKinematicsHandler::dropSelection() {
    if (selected_ == nullptr)
        return;
    selected_->setSelected(false);
    views_.redrawFigures({selected_});
    selected_ = nullptr;
    views_.clearOverlayDrawers();
    // A part left highlighted would restrict the direction of the next drag, because onMouseMove
    // reads it.
    manipulator_->highlightedPart = QxAxisManipulator::noPart;
    manipulatorShown_ = false;
}

void QxInverseKinematicsHandler::rebuildMarkers() {
    // The selection points into the marker list, so it must be dropped while the markers still
    // exist.
    dropSelection();
    views_.lockDrawing();
    views_.clearHandleDrawers();
    markers_.clear();
    addMarkers(!form_.fixJoints);
    for (const auto& marker : markers_)
        views_.addHandleDrawer(marker.get());
    views_.unlockDrawing();
    views_.redraw(true);
    views_.showInteractionHelp();
}

void QxInverseKinematicsHandler::moveManipulatorToSelection() {
    // The marker reports a world position, while the manipulator is placed in user coordinates.
    if (selected_ != nullptr)
        manipulator_->origin = document().worldToUcs(selected_->getPosition());
}

void QxInverseKinematicsHandler::selectMarker(QxIkJointMarker* marker) {
    if (selected_ != nullptr)
        selected_->setSelected(false);
    selected_ = marker;
    dragBase_ = marker->getPosition();
    marker->setSelected(true);
    moveManipulatorToSelection();
    // Changing from one marker to another keeps the manipulator shown, so it is added as an
    // overlay only once.
    if (!manipulatorShown_)
        views_.addOverlayDrawer(manipulator_.get());
    manipulatorShown_ = true;
    views_.redraw(true);
    views_.showInteractionHelp();
}

std::vector<QxIkJointMarker*> QxInverseKinematicsHandler::pickMarkers(QxInteractionView& view,
                                                                      int width, int height,
                                                                      int x, int y) const {
    std::vector<std::int32_t> modes;
    view.pickControlPoints(modes, width, height, x, y);
    std::vector<QxIkJointMarker*> picked;
    // Numbers outside the marker list are skipped and repeats collapse, keeping the order of the
    // hits: with four markers, 3, -1, 3, 0 gives markers 3 and 0.
    for (const std::int32_t m : modes)
        if (m >= 0 && static_cast<std::size_t>(m) < markers_.size() &&
            std::find(picked.begin(), picked.end(), markers_[m].get()) == picked.end())
            picked.push_back(markers_[static_cast<std::size_t>(m)].get());
    return picked;
}

void QxInverseKinematicsHandler::onViewRepainted(QxInteractionView& view) {
    if (rubberBand_.view() != &view)
        rubberBand_.remove();
    else
        rubberBand_.forget(view);
}

void QxInverseKinematicsHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (leftDown_ || rightDown_)
        return;
    press_ = point;
    // Set before the early returns below, so a press that hits nothing still leads to a rectangle
    // selection on release.
    leftDown_ = true;
    rightDown_ = false;
    view.captureMouse();
    if (form_.fixJoints)
        return;

    const std::vector<QxIkJointMarker*> picked =
        pickMarkers(view, ikPickBox, ikPickBox, point.x, point.y);
    // A press that misses every marker keeps the current selection, so the selected joint can be
    // dragged from anywhere in the view.
    if (!picked.empty() && picked.front() != selected_)
        selectMarker(picked.front());
    if (selected_ == nullptr)
        return;

    // Read again because an earlier drag, undo or redo may have moved the marker since it was
    // selected.
    dragBase_ = selected_->getPosition();
    const std::vector<QxGroupNode*> set = ikRecordedSet(selected_->node(), selected_->end());
    views_.lockDrawing();
    document().invalidateMetaSurface();
    silenceAnnouncements();
    // The joint states are captured here, before any solve changes them; every later solve and a
    // cancelled drag depend on this press state.
    pendingState_ = std::make_unique<QxJointStateUndoRecord>(set, &views_);
    pendingState_->name = u"インバースキネマティクス";
    auto joints = std::make_unique<QxJointUndoRecord>();
    for (QxGroupNode* node : set)
        joints->addNode(node);
    pendingState_->addRecord(joints.release());
    recorded_.record(set);
    ikForEachMember(set, &QxModelFigure::beginChange);
    views_.unlockDrawing();
    views_.redraw(true);
}

void QxInverseKinematicsHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (leftDown_ || rightDown_)
        return;
    press_ = point;
    // Otherwise a right button has nothing to release or deselect; the press is not taken and its
    // release is ignored.
    if (form_.fixJoints || selected_ != nullptr) {
        rightDown_ = true;
        leftDown_ = false;
        view.captureMouse();
    }
}

void QxInverseKinematicsHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!leftDown_ && !rightDown_) {
        if (selected_ == nullptr)
            return;
        if (manipulator_->highlightPartAt(point, view))
            views_.drawOverlaysNow();
        return;
    }
    if (form_.fixJoints || rightDown_ || selected_ == nullptr) {
        rubberBand_.showRect(view, press_.x, press_.y, point.x, point.y);
        return;
    }
    views_.lockDrawing();
    // A highlighted manipulator part limits this one conversion only; the view's own restriction
    // is put back right after.
    const int restriction = view.moveRestriction;
    if (manipulator_->highlightedPart != QxAxisManipulator::noPart)
        view.moveRestriction = manipulator_->highlightedPart;
    Qx3DPoint movement;
    // Movement is measured from the press, not from the last move, so errors don't add up: a press
    // at x 100 followed by moves to 110 and 130 gives 10 and then 30.
    view.get3DVectorByMouseMove(movement, point.x - press_.x, point.y - press_.y, dragBase_);
    view.moveRestriction = restriction;
    solveTo(dragBase_ + movement);
    moveManipulatorToSelection();
    views_.unlockDrawing();
    views_.redraw(true);
}

void QxInverseKinematicsHandler::solveTo(const Qx3DPoint& target) {
    if (selected_ == nullptr || !pendingState_)
        return;
    views_.lockDrawing();
    // The solver starts from the press state, so the previous result has to be undone first. Only
    // the latest solve is ever pending.
    if (pendingSolve_) {
        pendingSolve_->undo();
        pendingSolve_.reset();
    }
    pendingSolve_ = solveInverseKinematics(*selected_->node(), selected_->end(), target, recorded_,
                                          &document());
    views_.unlockDrawing();
    views_.redraw(true);
}

void QxInverseKinematicsHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    onButtonUp(point, view, true);
}

void QxInverseKinematicsHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    onButtonUp(point, view, false);
}

void QxInverseKinematicsHandler::onButtonUp(QxMousePoint& point, QxInteractionView& view,
                                            bool left) {
    // Ignores a release whose press was not taken, such as the other button let go during a drag.
    if (left ? !leftDown_ : !rightDown_)
        return;
    // The pick box is centred between press and release and at least 2 pixels each way: from (100,
    // 50) to (140, 51) it is 40 by 2 around (120, 50).
    const int w = std::max(std::abs(point.x - press_.x), 2);
    const int h = std::max(std::abs(point.y - press_.y), 2);
    const int cx = (point.x + press_.x) / 2;
    const int cy = (point.y + press_.y) / 2;

    if (form_.fixJoints) {
        rubberBand_.remove();
        const std::vector<QxIkJointMarker*> picked = pickMarkers(view, w, h, cx, cy);
        if (!picked.empty())
            lockPicked(picked, left);
        leftDown_ = rightDown_ = false;
        view.releaseMouseCapture();
        return;
    }

    if (left && selected_ != nullptr) {
        CMy3DViewDoc& doc = document();
        views_.lockDrawing();
        ikForEachMember(recorded_.nodes, &QxModelFigure::endChange);
        doc.updateMetaSurface();
        views_.unlockDrawing();
        // Animation keys go into the solve's record while it is still held here, so they are
        // undone together with the pose.
        if (pendingState_ && pendingSolve_)
            for (QxGroupNode* node : recorded_.nodes)
                node->recordAnimationKeys(*pendingSolve_, &doc);
        // Cleared before the capture is released: if that release is reported as a lost capture,
        // onCaptureLost returns at once instead of undoing the finished drag.
        leftDown_ = false;
        view.releaseMouseCapture();
        if (pendingState_) {
            // The solve is added after the joint records, and ownership moves on to the history.
            // With both pointers empty, a later undoPending has nothing to take back.
            if (pendingSolve_)
                pendingState_->addRecord(pendingSolve_.release());
            doc.addUndoRecord(pendingState_.release());
            doc.setModified();
            doc.undoHistory().enableUndoHistory(true);
        }
        pendingSolve_.reset();
        announceDragEnd();
        views_.redraw(true);
        return;
    }

    rubberBand_.remove();
    const std::vector<QxIkJointMarker*> picked = pickMarkers(view, w, h, cx, cy);
    if (!picked.empty()) {
        if (!left) {
            // A right rectangle deselects only when it covers the selected marker; other markers
            // in it have no effect.
            if (selected_ != nullptr &&
                std::find(picked.begin(), picked.end(), selected_) != picked.end()) {
                dropSelection();
                views_.redraw(true);
                views_.showInteractionHelp();
            }
        } else {
            selectMarker(picked.front());
        }
    }
    leftDown_ = rightDown_ = false;
    view.releaseMouseCapture();
}

void QxInverseKinematicsHandler::lockPicked(const std::vector<QxIkJointMarker*>& picked,
                                            bool lock) {
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    std::vector<QxDrawer*> drawers;
    for (QxIkJointMarker* marker : picked) {
        QxGroupNode* node = marker->node();
        // The old lock state is captured before it is overwritten. All joints of one rectangle
        // share a single history entry.
        auto record = std::make_unique<QxIkJointLockRecord>(node, node->ikLocked);
        record->getName(entry->name);
        entry->addRecord(record.release());
        node->ikLocked = lock;
        node->updateJointFigure();
        drawers.push_back(marker);
    }
    CMy3DViewDoc& doc = document();
    doc.addUndoRecord(entry.release());
    doc.setModified();
    views_.redrawFigures(drawers);
}

void QxInverseKinematicsHandler::undoPending() {
    // Remembered up front because the pointer is reset below, and the members' beginChange must be
    // closed only if a drag had begun. Without a drag the whole call does nothing.
    const bool dragging = pendingState_ != nullptr;
    // As the committed entry undoes them: the solve, then the joints.
    if (pendingSolve_) {
        pendingSolve_->undo();
        pendingSolve_.reset();
    }
    if (pendingState_) {
        pendingState_->undo();
        pendingState_.reset();
    }
    if (dragging) {
        ikForEachMember(recorded_.nodes, &QxModelFigure::endChange);
        document().updateMetaSurface();
    }
    announceDragEnd();
}

void QxInverseKinematicsHandler::silenceAnnouncements() {
    // A second call would save the value already switched off and lose the original one.
    if (announcementsSilenced_)
        return;
    announcingBeforeDrag_ = views_.notifyOnFigureRemoval;
    views_.notifyOnFigureRemoval = false;
    announcementsSilenced_ = true;
}

void QxInverseKinematicsHandler::announceDragEnd() {
    if (!announcementsSilenced_)
        return;
    // The switch is restored before the notification, and the guard above limits it to once per
    // drag.
    views_.notifyOnFigureRemoval = announcingBeforeDrag_;
    announcementsSilenced_ = false;
    views_.notifyGroupsChanged(recorded_.nodes);
}

void QxInverseKinematicsHandler::onCaptureLost(QxInteractionView&) {
    // After a normal release both flags are already clear, so only an interrupted press gets
    // undone. An interrupted rectangle has no pending records and just loses its band.
    if (!leftDown_ && !rightDown_)
        return;
    leftDown_ = rightDown_ = false;
    rubberBand_.remove();
    undoPending();
    views_.redraw(true);
}

void QxInverseKinematicsHandler::afterUndoRedo() {
    if (selected_ == nullptr)
        return;
    // Undo and redo can move the joint under the selected marker, so the manipulator has to follow
    // it.
    moveManipulatorToSelection();
    views_.redraw(true);
}

void QxInverseKinematicsHandler::getHelpText(std::u16string& text) {
    if (form_.fixJoints)
        text = u"左ドラッグ：マウスで選択した関節を動かないように固定します。右ドラッグ："
               u"選択した関節の固定を解除します。";
    else if (selected_ != nullptr)
        text = u"左ドラッグ：選択した関節を動かします。右ドラッグ：関節の選択を解除します。";
    else
        text = u"左ドラッグ：マウスで関節を選択します。";
}

void startInverseKinematics(QxViewManagerServices& views) {
    // A factory is passed because constructing the handler already opens the window and sets the
    // undo floor, which must not happen when the command ends the operation.
    views.startInteraction(QxInverseKinematicsHandler::mode,
                           [&views] { return std::make_unique<QxInverseKinematicsHandler>(views); });
}
