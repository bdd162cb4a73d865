#pragma once
// Inverse kinematics (mode 75): every joint shows a marker at its position
// and one at its end; dragging a selected marker turns the joints above it
// so that it follows the mouse, and the drag is one history entry
// "インバースキネマティクス". With "関節を固定" on, a left click or rectangle
// pins joints and a right one releases them ("IK時の関節ロック"). Undo steps
// back only through what the operation recorded while it runs.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxAxisManipulator.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "operations/QxIkJointMarker.h"
#include "operations/QxInverseKinematics.h"
#include "operations/QxInverseKinematicsForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxCompoundUndoRecord;
class QxJointStateUndoRecord;
class QxViewManagerServices;

class QxInverseKinematicsHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 75;
    static constexpr int commandId = 33209;
    static constexpr int cursorId = 168;

    explicit QxInverseKinematicsHandler(QxViewManagerServices& views);
    // A drag still running is undone, so the press state returns.
    ~QxInverseKinematicsHandler() override;

    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void onAfterUndo() override { afterUndoRedo(); }
    void onAfterRedo() override { afterUndoRedo(); }
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }
    bool isUndoAllowed() override { return false; }
    bool isUndoAllowedAfterRecord() override { return true; }

    // The fix-mode box changed: markers of the new mode, no selection.
    void rebuildMarkers();

    QxInverseKinematicsForm& form() { return form_; }
    const std::vector<std::unique_ptr<QxIkJointMarker>>& markers() const { return markers_; }
    QxIkJointMarker* selectedMarker() const { return selected_; }
    const QxAxisManipulator& manipulator() const { return *manipulator_; }
    bool manipulatorShown() const { return manipulatorShown_; }
    bool isDragPending() const { return pendingState_ != nullptr; }

private:
    CMy3DViewDoc& document() const;
    void addMarkers(bool withEnds);
    void deleteMarkers();
    void selectMarker(QxIkJointMarker* marker);
    void dropSelection();
    void moveManipulatorToSelection();
    // Markers under the pixel box; the markers themselves.
    std::vector<QxIkJointMarker*> pickMarkers(QxInteractionView& view, int width, int height,
                                              int x, int y) const;
    void onButtonUp(QxMousePoint& point, QxInteractionView& view, bool left);
    void lockPicked(const std::vector<QxIkJointMarker*>& picked, bool lock);
    void solveTo(const Qx3DPoint& target);
    void undoPending();
    // A drag switches the views' joint announcements off; its end puts the
    // switch back as it was and announces the recorded joints once.
    void silenceAnnouncements();
    void announceDragEnd();
    void afterUndoRedo();

    QxViewManagerServices& views_;
    QxInverseKinematicsForm form_;
    std::unique_ptr<QxOptionWindow> window_;
    bool leftDown_ = false;
    bool rightDown_ = false;
    QxMousePoint press_;
    QxIkJointMarker* selected_ = nullptr;
    Qx3DPoint dragBase_;
    std::vector<std::unique_ptr<QxIkJointMarker>> markers_;
    std::unique_ptr<QxJointStateUndoRecord> pendingState_;
    std::unique_ptr<QxCompoundUndoRecord> pendingSolve_;
    bool announcementsSilenced_ = false;
    bool announcingBeforeDrag_ = true;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    bool manipulatorShown_ = false;
    QxRubberBandHolder rubberBand_;
    QxIkRecordedJoints recorded_;
};

// Starts the operation as the view command does (giving it again ends it).
void startInverseKinematics(QxViewManagerServices& views);
