#pragma once
// The frame of the six drag deformations (bend, shrink/stretch, twist,
// shear, taper, squeeze). Each deforms the selected control points of its
// figures through deformVertex, always from the positions they had when the
// operation started: every application first undoes the last one. A left
// drag changes the amount, a right drag the range; the option window
// applies typed values. When the operation ends, the last application's
// records go to the history as one step named after the operation (none
// when nothing was ever applied), and the document is marked modified.
//
// A deformation supplies its frame (set-up), deformVertex, the left drag's
// step and what its release keeps; the right drag of the range is here.

#include "operations/QxManipulatorDragHandler.h"
#include "operations/QxPendingUndoRecords.h"

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxControlPoint;
class QxModelFigure;

class QxDragDeformHandler : public QxManipulatorDragHandler {
public:
    static constexpr int idleCursorId = 154;
    static constexpr int dragCursorId = 155;

    ~QxDragDeformHandler() override;
    QxDragDeformHandler(const QxDragDeformHandler&) = delete;
    QxDragDeformHandler& operator=(const QxDragDeformHandler&) = delete;

    // A left press while no drag runs starts the amount's drag (startDrag),
    // a right press the range's; each release ends only its own drag.
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    int getCursor() override { return dragging() ? dragCursorId : idleCursorId; }

    // Overwrites a world position with its deformed position.
    virtual void deformVertex(Qx3DPoint& point) const = 0;

    // ---- The re-application, each under the drawing lock ----
    // The targets' change begins (the metaball surface goes out of date).
    void beginTargetsChange();
    // The targets' change ends; the metaball surface is rebuilt once.
    void endTargetsChange();
    // Undoes the last application (its records are dropped).
    void undoAppliedDeformation();
    // Deforms every collected point and records the moves (and, animated,
    // the control-point keys at the animation position).
    void applyDeformation();
    // The amounts of the window: begin, undo, apply, end, redraw.
    void reapplyFromWindow();

    bool isAnimated() const noexcept { return animated_; }
    const std::u16string& undoName() const noexcept { return undoName_; }
    const std::vector<QxModelFigure*>& targets() const noexcept { return targets_; }
    // The collected points' world positions, target by target.
    std::vector<Qx3DPoint> collectedPositions() const;
    bool hasAppliedRecords() const noexcept { return !records_.empty(); }
    // Maximum x, y, z then minimum x, y, z of the targets' selected parts.
    const double* targetBox() const noexcept { return targetBox_; }

protected:
    // `name` is the plain undo name; animated runs add "（アニメーション）".
    QxDragDeformHandler(QxViewManagerServices& views, bool animated, const std::u16string& name);

    // Collects the selected control points and box of the figures.
    void collectTargets(const std::vector<QxModelFigure*>& figures);

    // ---- What a deformation supplies ----
    // One step of the left drag (under the drawing lock): the new amounts,
    // then reapplyInLock().
    virtual void amountDragStep(const QxDragStep& step, QxInteractionView& view) = 0;
    // The range at the drag's start, the new range (shown by the window)
    // and the range's lower bound.
    virtual double rangeAtDragStart() const = 0;
    virtual void setDraggedRange(double range) = 0;
    virtual double rangeLowerBound() const { return 0.0; }

    // Undo and apply again (the caller holds the drawing lock).
    void reapplyInLock();
    // The window shows its form's values again.
    void showWindowValues();

    void beginFiguresChange() override { beginTargetsChange(); }
    void endFiguresChange() override { endTargetsChange(); }
    void dragStep(const QxDragStep& step, QxInteractionView& view) override;
    void commitOperation() override;

    CMy3DViewDoc& document_;

private:
    const bool animated_;
    const std::u16string undoName_;
    std::vector<QxModelFigure*> targets_;
    std::vector<std::vector<QxControlPoint*>> points_;
    QxPendingUndoRecords records_;
    double targetBox_[6] = {0, 0, 0, 0, 0, 0};
    // Reused by every application.
    std::vector<Qx3DPoint> offsets_;
    std::vector<int> indices_;
};

// The smaller client size of the view in pixels; a range drag over a view
// without size (below 5e-5) does nothing.
double deformDragScale(const QxInteractionView& view);
