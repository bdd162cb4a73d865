#pragma once
// The border extension (mode 66, "縁の延長"): the open borders of the listed
// triangle meshes and subdivision surfaces offer their edges for picking
// (window 732); OK extrudes the picked edges by rows of new faces and the
// new border moves live (window 731) by a dragged or typed vector, or by a
// distance along each vertex's own direction. An extrusion that was moved
// becomes one step "縁の延長" when the user goes back to the selection or
// the operation ends; one never moved is taken back. Undo cannot go below
// the history at the start while it runs. Every change of a figure runs
// under the counted drawing lock.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxEdgePickList.h"
#include "operations/QxExtendEdgesForms.h"
#include "operations/QxWeightedVertexMoves.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxAxisManipulator;
class QxCompoundUndoRecord;
class QxModelFigure;
class QxViewManagerServices;

class QxExtendEdgesHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 66;
    // Said when the listed figures have no open border.
    static constexpr const char16_t* noBorderEdgeMessage =
        u"縁が見つかりませんでした。\nこの操作は、閉じていない三角形メッシュ・細分割曲面を選択してから"
        u"行って下さい。";

    explicit QxExtendEdgesHandler(QxViewManagerServices& views);
    ~QxExtendEdgesHandler() override;

    // The border edges of the listed figures; false when there is none.
    bool collectBorderEdges(const std::vector<int>& figureIndices);
    // The selection window's OK follows the edge selection (phase 0 only).
    void updateBorderOkButton();
    // OK of the selection: the picked edges are extruded and the move
    // phase begins.
    void startBorderMove();
    // "縁選択へ": a moved extrusion becomes a step, an unmoved one goes.
    void returnToBorderSelection();
    // The extrusion of the picked edges (again, after an earlier one is
    // taken back) with the window's row count.
    void buildBorderExtrusion();

    // ---- The move window's controls (fields read first) ----
    void pressApply();
    void pressZero();
    void pressEnd();
    void distanceModeSwitched();
    // The border moves to the world vector, or by the distance along each
    // vertex's direction, from where the extrusion left it.
    void setMoveVector(const Qx3DPoint& world, bool keepApplyMemory);
    void setMoveDistance(double distance, bool keepApplyMemory);

    void onViewRepainted(QxInteractionView& view) override { edges_.viewRepainted(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void onAnimationFrameChanging() override;
    void onAfterUndo() override { recollect(); }
    void onAfterRedo() override { recollect(); }
    void getHelpText(std::u16string& text) override;

    int phase() const { return phase_; }
    QxEdgePickList& edges() { return edges_; }
    QxExtendEdgesSelectionForm& selectionForm() { return selectionForm_; }
    QxExtendEdgesForm& moveForm() { return moveForm_; }
    QxOptionWindow* selectionWindow() const { return selectionWindow_.get(); }
    QxOptionWindow* moveWindow() const { return moveWindow_.get(); }
    QxAxisManipulator* manipulator() const { return manipulator_.get(); }
    bool manipulatorShown() const { return manipulatorShown_; }
    Qx3DPoint centre() const { return centre_; }
    int divisions() const { return divisions_; }
    bool hasPendingExtrusion() const { return pending_ != nullptr; }
    const std::vector<QxModelFigure*>& extrudedFigures() const { return extruded_.figures(); }

private:

    void recollect();
    void applyChangedDivisions();
    void showManipulatorByMode();
    void placeManipulator();
    Qx3DPoint currentWorld() const;
    void takeBackPending();
    void pushPending();
    void openSelectionWindow();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    int phase_ = 0;
    // Border edges were found once (a failed start changes nothing).
    bool collected_ = false;
    std::vector<int> figureIndices_;
    std::vector<QxModelFigure*> figures_;
    QxEdgePickList edges_;
    // The picked drawers' edges as collected, to give back when an
    // extrusion is taken back.
    std::vector<int> savedIds_;
    std::vector<int> savedA_;
    std::vector<int> savedB_;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    bool manipulatorShown_ = false;
    Qx3DPoint centre_{0, 0, 0};
    Qx3DPoint reference_{0, 0, 0};
    int divisions_ = 1;
    bool moving_ = false;
    QxMousePoint moveStart_;
    Qx3DPoint moveStartVector_{0, 0, 0};
    double moveStartDistance_ = 0.0;
    std::unique_ptr<QxCompoundUndoRecord> pending_;
    QxWeightedVertexMoves extruded_;
    QxExtendEdgesSelectionForm selectionForm_;
    QxExtendEdgesForm moveForm_;
    std::unique_ptr<QxOptionWindow> selectionWindow_;
    std::unique_ptr<QxOptionWindow> moveWindow_;
};

// What commands 33712 and 33715 hand over: the operation starts through the
// view manager's start call on the listed figures' borders; without a
// border edge the message says so and nothing starts.
bool startExtendEdges(QxViewManagerServices& views, const std::vector<int>& figureIndices);
