#pragma once
// Free move/rotate joint (mode 74): a joint of kind 6 moves along its own
// three axes and turns with a drag (by the window's mode, along the axis
// manipulator's highlighted part), with the right button taking the
// translation or the rotation back to 0, and with the values typed in
// "自由移動回転関節の移動" (704). Each drag and each window action becomes
// one history entry "関節の移動"; while the operation runs the history
// stops at the step where it began.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxJointAnnouncement.h"
#include "operations/QxMoveFreeMoveRotateJointForm.h"

#include <array>
#include <memory>
#include <string>

class CMy3DViewDoc;
class QxAxisManipulator;
class QxGroupNode;
class QxJointStateUndoRecord;
class QxOptionWindow;
class QxViewManagerServices;


class QxMoveFreeMoveRotateJointHandler : public QxInteractionHandler,
                                         public QxJointPosingOperation {
public:
    static constexpr int mode = moveFreeMoveRotateJointInteractionMode;
    static constexpr int idleCursorId = 154;
    static constexpr int dragCursorId = 155;

    QxMoveFreeMoveRotateJointHandler(QxViewManagerServices& views, QxGroupNode& joint);
    // A record still pending goes to the history.
    ~QxMoveFreeMoveRotateJointHandler() override;
    QxMoveFreeMoveRotateJointHandler(const QxMoveFreeMoveRotateJointHandler&) = delete;
    QxMoveFreeMoveRotateJointHandler& operator=(const QxMoveFreeMoveRotateJointHandler&) = delete;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return translating_ || rotating_ ? dragCursorId : idleCursorId; }
    bool isUndoAllowed() override { return false; }
    bool isUndoAllowedAfterRecord() override { return true; }

    QxGroupNode* posedJoint() const override { return joint_; }
    // The pending record is dropped without being undone; the window reads
    // the joint again and the manipulator follows it.
    void onJointsChanged() override;

    // Pose the joint: all six values, or the translation or the rotation
    // with the joint's other values. Outside a drag each is one entry.
    void applyAll(const std::array<double, 6>& values);
    void applyTranslation(const std::array<double, 3>& translation);
    void applyRotation(const std::array<double, 3>& rotation);
    // The manipulator at the joint's reference point moved by its
    // translation.
    void updateManipulator();
    // Where a translation puts the joint (world).
    Qx3DPoint translatedPoint(const std::array<double, 3>& translation) const;

    QxMoveFreeMoveRotateJointForm& form() { return form_; }
    QxAxisManipulator& manipulator() { return *manipulator_; }
    QxViewManagerServices& views() { return views_; }
    CMy3DViewDoc& document() { return document_; }
    QxGroupNode& joint() { return *joint_; }
    bool translating() const noexcept { return translating_; }
    bool rotating() const noexcept { return rotating_; }
    QxJointStateUndoRecord* pendingRecord() const noexcept { return pending_.get(); }

private:
    void pose(const std::array<double, 6>& values, bool moveManipulator);
    void commit();
    void newPending();
    void dropPending(bool undo);
    void endDrag(QxInteractionView& view, bool commitStep);

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    QxGroupNode* joint_;
    QxMoveFreeMoveRotateJointForm form_;
    std::unique_ptr<QxOptionWindow> window_;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    bool translating_ = false;
    bool rotating_ = false;
    QxMousePoint dragStart_;
    QxMousePoint lastPoint_;
    std::unique_ptr<QxJointStateUndoRecord> pending_;
};
