/*
 * Poses a joint that has six values, three translations and three rotations, from mouse drags, the
 * right button and the option window. The mouse handlers hand their input to the form, and the
 * three apply methods all end in pose. What ties them together is pending_: with a record open,
 * pose writes into it and leaves it open, and without one it opens and commits its own. So a long
 * drag and a single button press both end as one history entry. The undo floor and the disabled
 * history set up by the constructor last until the destructor.
 */
#include "operations/QxMoveFreeMoveRotateJointHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointStateUndoRecord.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOptionWindow.h"

namespace {

constexpr const char16_t* freeJointUndoName = u"関節の移動";

} // namespace

// form_ receives this handler while the members are still being initialized, so views_, document_
// and joint_ must stay declared before it. The window, the manipulator and the pending record are
// declared after it and do not exist yet when the form's constructor runs.
QxMoveFreeMoveRotateJointHandler::QxMoveFreeMoveRotateJointHandler(QxViewManagerServices& views,
                                                                   QxGroupNode& joint)
    : views_(views), document_(*views.document()), joint_(&joint), form_(*this) {
    form_.views = &views_;
    form_.closePressed = [this] { views_.resetToDefaultInteraction(); };
    window_ = openOptionWindow(form_);
    form_.window = window_.get();

    manipulator_ = std::make_unique<QxAxisManipulator>(views_.getMainInteractionView());
    updateManipulator();
    views_.addOverlayDrawer(manipulator_.get());

    document_.undoHistory().setUndoFloor();
    document_.undoHistory().enableUndoHistory(false);
}

QxMoveFreeMoveRotateJointHandler::~QxMoveFreeMoveRotateJointHandler() {
    // A step still pending stays in the history.
    translating_ = false;
    rotating_ = false;
    views_.notifyOnFigureRemoval = true;
    if (pending_)
        commit();
    // The form drops its window pointer before the window is destroyed, and the overlay list is
    // cleared before the manipulator it was given by raw pointer goes away.
    form_.window = nullptr;
    form_.fieldReader = nullptr;
    window_.reset();
    views_.clearOverlayDrawers();
    manipulator_.reset();
    views_.redraw(false);
    document_.undoHistory().clearUndoFloor();
    document_.undoHistory().enableUndoHistory(true);
}

// ---- Posing ----------------------------------------------------------------------------

Qx3DPoint QxMoveFreeMoveRotateJointHandler::translatedPoint(
    const std::array<double, 3>& t) const {
    // The joint's frame is the axis, the cross product and the reference direction, in that order.
    // With the axis (0, 0, 1) and the reference direction (1, 0, 0) the cross product is (0, -1,
    // 0), so a translation of (2, 3, 4) moves the position by (4, -3, 2).
    const Qx3DPoint& a1 = joint_->unitAxis;
    const Qx3DPoint& a2 = joint_->unitReferenceDirection;
    const Qx3DPoint c = Qx3DPoint::cross(a2, a1);
    return joint_->position + a1 * t[0] + c * t[1] + a2 * t[2];
}

void QxMoveFreeMoveRotateJointHandler::updateManipulator() {
    std::array<double, 6> values{};
    if (joint_->getJointParameterCount() == 6)
        joint_->getJointParameters(values.data());
    manipulator_->origin = document_.worldToUcs(translatedPoint({values[0], values[1], values[2]}));
}

void QxMoveFreeMoveRotateJointHandler::newPending() {
    pending_ = std::make_unique<QxJointStateUndoRecord>(std::vector<QxGroupNode*>{joint_}, &views_);
    pending_->name = freeJointUndoName;
}

void QxMoveFreeMoveRotateJointHandler::dropPending(bool undo) {
    if (!pending_)
        return;
    if (undo) {
        // The flag is put back to its former value, not simply to true, because a drag already
        // runs with it off.
        const bool announcing = views_.notifyOnFigureRemoval;
        views_.notifyOnFigureRemoval = false;
        pending_->undo();
        views_.notifyOnFigureRemoval = announcing;
    }
    pending_.reset();
}

void QxMoveFreeMoveRotateJointHandler::pose(const std::array<double, 6>& values,
                                            bool moveManipulator) {
    if (joint_->getJointParameterCount() != 6)
        return;
    // An open record means a drag is running its own lock, redraw and commit. Without one this
    // call is a whole action and does all three itself.
    const bool own = !pending_;
    if (own) {
        newPending();
        views_.lockDrawing();
    }
    joint_->poseJoint(*pending_, values.data(), true, document_.getAnimationPosition(), &document_);
    if (moveManipulator)
        updateManipulator();
    if (own) {
        commit();
        views_.unlockDrawing();
        views_.redraw(false);
    }
}

void QxMoveFreeMoveRotateJointHandler::applyAll(const std::array<double, 6>& values) {
    pose(values, true);
}

void QxMoveFreeMoveRotateJointHandler::applyTranslation(const std::array<double, 3>& t) {
    std::array<double, 6> values{};
    // The count is checked before the values are read, since the buffer has room for exactly six.
    if (joint_->getJointParameterCount() != 6)
        return;
    joint_->getJointParameters(values.data());
    for (int i = 0; i < 3; ++i)
        values[static_cast<std::size_t>(i)] = t[static_cast<std::size_t>(i)];
    pose(values, true);
}

void QxMoveFreeMoveRotateJointHandler::applyRotation(const std::array<double, 3>& r) {
    std::array<double, 6> values{};
    if (joint_->getJointParameterCount() != 6)
        return;
    joint_->getJointParameters(values.data());
    for (int i = 0; i < 3; ++i)
        values[static_cast<std::size_t>(3 + i)] = r[static_cast<std::size_t>(i)];
    // The manipulator's place depends on the translation alone, so a rotation leaves it where it
    // is.
    pose(values, false);
}

void QxMoveFreeMoveRotateJointHandler::commit() {
    if (pending_) {
        // release() leaves pending_ null, so a second commit adds no second entry. A click without
        // a move has no record and only sends the notification.
        document_.addUndoRecord(pending_.release());
        document_.setModified();
    }
    views_.notifyGroupsChanged({joint_});
}

void QxMoveFreeMoveRotateJointHandler::onJointsChanged() {
    pending_.reset();
    form_.loadFromJoint(false);
    form_.show();
    updateManipulator();
}

// ---- Mouse -------------------------------------------------------------------------------

void QxMoveFreeMoveRotateJointHandler::onLButtonDown(QxMousePoint& point,
                                                     QxInteractionView& view) {
    if (translating_ || rotating_)
        return;
    views_.notifyOnFigureRemoval = false;
    form_.readFields();
    dragStart_ = point;
    QxDrawingLock lock(&views_);
    if (form_.mode == QxMoveFreeMoveRotateJointForm::moveMode) {
        translating_ = true;
    } else {
        lastPoint_ = point;
        rotating_ = true;
        form_.beginRotationDrag();
    }
    view.updateViewCursor();
    view.captureMouse();
}

void QxMoveFreeMoveRotateJointHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (translating_ || rotating_)
        return;
    if (form_.mode == QxMoveFreeMoveRotateJointForm::moveMode)
        form_.zeroTranslation();
    else
        form_.zeroRotation();
}

void QxMoveFreeMoveRotateJointHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    endDrag(view, true);
}

void QxMoveFreeMoveRotateJointHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) {
    endDrag(view, true);
}

void QxMoveFreeMoveRotateJointHandler::onCaptureLost(QxInteractionView& view) {
    // The joint keeps its values; the record stays pending and the next
    // drag's first move undoes it.
    endDrag(view, false);
}

void QxMoveFreeMoveRotateJointHandler::endDrag(QxInteractionView& view, bool commitStep) {
    if (!translating_ && !rotating_)
        return;
    if (commitStep)
        commit();
    // The flags are cleared before the capture is released, so a capture-lost call arising from
    // the release finds no drag and returns at once.
    translating_ = false;
    rotating_ = false;
    views_.notifyOnFigureRemoval = true;
    { QxDrawingLock lock(&views_); }
    views_.redraw(false);
    if (commitStep)
        views_.notifyGroupsChanged({joint_});
    view.releaseMouseCapture();
}

void QxMoveFreeMoveRotateJointHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    // The highlighted part is searched for only between drags, so the part under the cursor at the
    // press stays in use until the release.
    if (!translating_ && !rotating_) {
        if (manipulator_->highlightPartAt(point, view))
            views_.drawOverlaysNow();
        return;
    }
    // Each move takes back the previous one and poses afresh from the press. A press at x = 100
    // followed by moves to 110 and 130 passes 10 and then 30, not 10 and 20; without the undo the
    // steps would add up to 40.
    dropPending(true);
    newPending();
    {
        QxDrawingLock lock(&views_);
        const int part = manipulator_->highlightedPart;
        if (translating_) {
            form_.translateByMouse(point.x - dragStart_.x, point.y - dragStart_.y, part, view);
        } else {
            form_.rotateByMouse(dragStart_, point, lastPoint_, part, view);
            lastPoint_ = point;
        }
    }
    views_.redraw(false);
}

void QxMoveFreeMoveRotateJointHandler::getHelpText(std::u16string& text) {
    text = form_.mode == QxMoveFreeMoveRotateJointForm::rotateMode
               ? u"左ドラッグ：関節の回転量を指定します。 右ドラッグ：回転をリセットします。"
               : u"左ドラッグ：関節の移動量を指定します。 右クリック：移動をリセットします。";
}
