#pragma once
// "格子変形" (mode 32; animated "格子変形（アニメーション）", mode 77): the
// control points of the selected figures (or of their selected parts) are
// enclosed in a lattice whose points the user selects (click, Shift/Ctrl
// adds, rubber bands; the right button deselects), drags (along the axis
// manipulator's part when one is pressed) or moves by typed amounts. The
// figures always show their state at set-up mapped through the current
// lattice; the run is one history step.

#include "geometry/QxFFDLattice.h"
#include "operations/QxFFDLatticeDrawer.h"
#include "operations/QxFFDMoveForm.h"
#include "operations/QxManipulatorDragHandler.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxControlPoint;
class QxModelFigure;
class QxUndoRecord;

class QxFFDHandler final : public QxManipulatorDragHandler {
public:
    static constexpr int plainMode = 32;
    static constexpr int animatedMode = 77;
    static constexpr int cursorId = 168;
    // The pick box of a click, in pixels.
    static constexpr int clickPickSize = 12;

    QxFFDHandler(QxViewManagerServices& views, bool animated);
    ~QxFFDHandler() override;
    QxFFDHandler(const QxFFDHandler&) = delete;
    QxFFDHandler& operator=(const QxFFDHandler&) = delete;

    // Builds the lattice around the figures' selected control points in
    // the frame Rz(a2)·Ry(a1)·Rx(a0) with the counts. False when no figure
    // yields a control point or the counts are refused: no lattice then.
    bool setUp(const std::vector<QxModelFigure*>& figures, const double angles[3], int nx, int ny,
               int nz);
    // The selected points moved to the total world displacement since their
    // selection; nothing without a selection.
    void applyMove(const Qx3DPoint& displacement);
    // Adds the lattice points to the selection as a rubber band does.
    void selectPoints(const std::vector<int>& indices);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }

    bool isAnimated() const noexcept { return animated_; }
    const QxFFDLattice& lattice() const noexcept { return lattice_; }
    const std::vector<int>& selection() const noexcept { return selection_; }
    const std::vector<Qx3DPoint>& displayPositions() const noexcept { return display_; }
    const std::vector<QxControlPoint*>& handles() const noexcept { return handles_; }
    const QxFFDLatticeDrawer& latticeDrawer() const noexcept { return *drawer_; }
    QxFFDMoveForm& form() noexcept { return form_; }
    bool isSelecting() const noexcept { return selecting_; }
    bool isDeselecting() const noexcept { return deselecting_; }
    bool isManipulatorShown() const noexcept { return manipulatorShown_; }
    bool hasPendingRecords() const noexcept { return !pending_.empty(); }

private:
    void startDrag(const QxMousePoint& point, QxInteractionView& view) override;
    void hoverStep(const QxMousePoint& point, QxInteractionView& view) override;
    void beginFiguresChange() override;
    void endFiguresChange() override;
    void dragStep(const QxDragStep& step, QxInteractionView& view) override;
    void dragEnded(DragKind kind) override;
    void commitOperation() override;

    // Undoes the pending records first to last and drops them.
    void restorePending();
    // Maps the figures' set-up positions through the lattice and records it.
    void redeform();
    void updateManipulator();
    void resetMoves();
    void markSelection();
    void showAsTemporary(QxControlPoint* handle);
    void removeBand();
    void finishBand(const QxMousePoint& point, QxInteractionView& view);
    void showWindowValues();

    CMy3DViewDoc& document_;
    const bool animated_;
    QxFFDMoveForm form_;
    QxFFDLattice lattice_;
    std::unique_ptr<QxFFDLatticeDrawer> drawer_;
    std::vector<QxModelFigure*> figures_;
    std::vector<std::vector<QxControlPoint*>> figurePoints_;
    std::vector<Qx3DPoint> display_;
    std::vector<QxControlPoint*> handles_;
    std::vector<bool> handleShownAsTemporary_;
    std::vector<int> selection_;
    std::vector<Qx3DPoint> dragOffsets_;
    std::vector<Qx3DPoint> appliedMoves_;
    std::vector<std::unique_ptr<QxUndoRecord>> pending_;
    bool selecting_ = false;
    bool deselecting_ = false;
    bool manipulatorShown_ = false;
    bool latticeShown_ = false;
    QxMousePoint press_;
    QxInteractionView* bandView_ = nullptr;
    const void* band_ = nullptr;
};
