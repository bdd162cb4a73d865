#pragma once
// Move joint (mode 73): a drag in any view changes the parameter of one
// joint of kind 1 to 5 by the drag distance (a full-width drag: 2 units of a
// move or scale joint, one turn of a rotate joint; the path parameter by the
// view's size over the path's length; a free-rotation joint turns with the
// view's rotation drag). The window "関節の移動" (442) shows the value and,
// for rotating kinds, sliders in degrees. Each drag, slider scroll and "0"
// becomes one history entry "関節の移動"; while the operation runs the
// history stops at the step where it began.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxJointAnnouncement.h"
#include "operations/QxMoveJointForm.h"

#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxGroupNode;
class QxJointStateUndoRecord;
class QxModelFigure;
class QxOptionWindow;
class QxViewManagerServices;

class QxMoveJointHandler : public QxInteractionHandler, public QxJointPosingOperation {
public:
    static constexpr int mode = moveJointInteractionMode;
    static constexpr int idleCursorId = 154;
    static constexpr int dragCursorId = 155;

    QxMoveJointHandler(QxViewManagerServices& views, QxGroupNode& joint);
    // A drag or scroll still running is finished: its pending record goes
    // to the history.
    ~QxMoveJointHandler() override;
    QxMoveJointHandler(const QxMoveJointHandler&) = delete;
    QxMoveJointHandler& operator=(const QxMoveJointHandler&) = delete;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return dragging_ ? dragCursorId : idleCursorId; }
    bool isUndoAllowed() override { return false; }
    bool isUndoAllowedAfterRecord() override { return true; }

    QxGroupNode* posedJoint() const override { return joint_; }
    // The pending record is dropped without being undone; the window shows
    // the joint again.
    void onJointsChanged() override;

    // The window shows the joint's value (and sliders).
    void updateDialog();
    // The pending record goes to the history and the joint is announced.
    void commit();
    // The sliders' angles (kinds 2 and 4), clamped to the limits when they
    // are on, pose the joint; the record stays pending until the scroll ends.
    void applySliders();
    // "0": 0, 1.0 for a scale joint, (0, 0) for a free-rotation joint;
    // committed at once.
    void resetToZero();
    // The member figures that move with the joint: those of every node below
    // the topmost bone joint of its chain, then that node's own.
    std::vector<QxModelFigure*> collectAffectedFigures() const;

    QxMoveJointForm& form() { return form_; }
    bool dragging() const noexcept { return dragging_; }
    QxJointStateUndoRecord* pendingRecord() const noexcept { return pending_.get(); }

private:
    void buttonDown(const QxMousePoint& point, QxInteractionView& view);
    void buttonUp(QxInteractionView& view);
    void finishDrag(QxInteractionView* view);
    // Undoes and drops the pending record (announcements off meanwhile) and
    // starts a new one.
    void replacePending();
    void pose(const double* values);
    void announceJoint();
    void freeRotationValues(const QxMousePoint& point, QxInteractionView& view, double out[2]);
    double pathValue(double ratio, QxInteractionView& view) const;

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    QxGroupNode* joint_;
    QxMoveJointForm form_;
    std::unique_ptr<QxOptionWindow> window_;
    bool dragging_ = false;
    QxMousePoint dragStart_;
    QxMousePoint lastPoint_;
    QxInteractionView* dragView_ = nullptr;
    std::vector<double> initialValues_;
    std::vector<double> startValues_;
    std::unique_ptr<QxJointStateUndoRecord> pending_;
};

// Command 33224 "関節の移動": the document's current group/joint, selected
// alone in the group list, is posed by a new operation (mode 74 for a free
// move/rotate joint, else 73) that replaces the current one; the current
// group/joint is cleared. Nothing without a current joint.
void onMoveJoint(CMy3DViewDoc& document);
// Whether 33224 acts: the document has its views and its current group/joint
// is a joint (kind other than 0). The command's update rule enables it by this.
bool canMoveJoint(const CMy3DViewDoc& document);
