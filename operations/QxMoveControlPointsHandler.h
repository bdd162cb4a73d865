#pragma once
// "制御点の移動": the mouse operation that edits the control points of the
// figures selected when it started. Points are picked by click and
// rectangle (Shift adds, Ctrl and the right button remove), dragged in a
// view, moved to a picked point or by typed amounts, optionally with the
// cylindrical falloff of the global deformation ("大域変形"). The same
// operation hosts three further tools its dialog switches to: arrange on a
// plane (mode 1), arrange on a line (mode 2) and scale (mode 3).
//
// Every change made while one set of points stays selected accumulates in
// one pending "制御点の移動" record: each drag step or typed move first undoes
// the record and applies the total move again from the positions the points
// had when selected. The record goes to the history when the selection
// changes, before an undo and when the operation ends. While the operation
// runs the history has a floor at the step that was current when it began.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "operations/QxControlPointAnimationFile.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CMy3DViewDoc;
class QxArrangeOnLineForm;
class QxArrangeOnPlaneForm;
class QxAxisManipulator;
class QxCompoundUndoRecord;
class QxControlPoint;
class QxControlPointFalloff;
class QxControlPointPathsUndoRecord;
class QxControlPointToolForm;
class QxModelFigure;
class QxMoveControlPointsForm;
class QxMoveControlPointsUndoRecord;
class QxMaterial;
class QxOptionWindow;
class QxPointMarkerDrawer;
class QxScaleControlPointsForm;
class QxViewManagerServices;

class QxMoveControlPointsHandler : public QxInteractionHandler {
public:
    static constexpr int moveMode = 0;
    static constexpr int planeMode = 1;
    static constexpr int lineMode = 2;
    static constexpr int scaleMode = 3;
    // Interaction mode numbers of the plain and the animated operation.
    static constexpr int plainInteractionMode = 26;
    static constexpr int animatedInteractionMode = 76;
    // Cursor resources: the point-move cursor, the scale-drag cursor and the
    // system cross of the region sizing.
    static constexpr int moveCursorId = 168;
    static constexpr int scaleCursorId = 165;
    static constexpr int crossCursorId = 32515;

    // figureIndices: document indices of the figures to edit, in order.
    QxMoveControlPointsHandler(QxViewManagerServices& views, std::vector<int> figureIndices,
                               bool animated);
    ~QxMoveControlPointsHandler() override;
    QxMoveControlPointsHandler(const QxMoveControlPointsHandler&) = delete;
    QxMoveControlPointsHandler& operator=(const QxMoveControlPointsHandler&) = delete;

    // ---- Mouse operation ----
    bool isAutoSaveAllowed() override { return true; }
    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void onAnimationFrameChanging() override;
    void onBeforeUndo() override;
    void onAfterUndo() override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    // ---- Services of the option dialogs ----
    void setMode(int newMode);
    int mode() const noexcept { return mode_; }
    bool isAnimated() const noexcept { return animated_; }

    // The pending record: undo and drop the last one and start a new one;
    // hand it to the history; drop it (the points stay where they are).
    void beginPendingMove();
    void commitPendingMove();
    void discardPendingMove();
    bool hasPendingMove() const noexcept { return pendingRecord_ != nullptr; }
    // Commits the pending move when the dialog shows one (else drops it),
    // deselects every point and disables the dialog's move fields.
    void commitAndClearSelection();

    // Moves the selection by a total world vector measured from the
    // positions at selection time (zero restores them and drops the record).
    void moveSelectionBy(const Qx3DPoint& move, bool redraw);
    // Moves listed points of one figure by their offsets and records what
    // the figure reports as moved in the pending record.
    void moveFigureControlPoints(std::vector<int>& indices, QxModelFigure* figure,
                                 std::vector<Qx3DPoint>& offsets);
    void moveFigureControlPointsWithFalloff(std::vector<int>& indices, QxModelFigure* figure,
                                            std::vector<Qx3DPoint>& offsets,
                                            const QxControlPointFalloff& falloff);
    // Visits each figure of the selection once, in selection order.
    void forEachSelectedFigure(const std::function<void(QxModelFigure&)>& visit) const;
    // Walks the selection figure by figure and moves each point by
    // offsetOf(its index into the control points); with a falloff the
    // figures spread the moves.
    void moveSelection(const std::function<Qx3DPoint(int)>& offsetOf,
                       const QxControlPointFalloff* falloff);
    // "一点に集める": the selected points to their mean, as one step.
    void gather();
    // Animated operation, button 2131: the selected points return to their
    // places without displacement; their paths read zero at the current
    // time. One step.
    void resetAnimationPositions();
    // Animated operation, button 1920: the selected points' paths are
    // deleted as the step "制御点の移動経路の削除"; the points stay.
    void deleteAnimationPaths();
    // Animated operation, button 2173: asks for a .kpa file through the
    // document's save prompt and writes the local displacements of every
    // operation point (the selection plays no part); a failed write shows
    // "ファイルの書き出しに失敗しました。". Nothing else changes.
    void writeAnimationFile();
    // Button 2174: asks for a .kpa file through the document's open prompt
    // and moves every operation point to the displacement it holds, as one
    // step; a refused file shows its message and changes nothing.
    void readAnimationFile();
    // The two without the prompts: false when the file cannot be written;
    // the read's result (anything but `read` changed nothing).
    bool writeAnimationFileTo(const std::filesystem::path& path);
    QxControlPointAnimationReadResult readAnimationFileFrom(const std::filesystem::path& path);

    void updateDirectionGuide();
    // Maximum and minimum of the selected positions in user coordinates.
    void getSelectionBoundsInUcs(double& maxX, double& minX, double& maxY, double& minY,
                                 double& maxZ, double& minZ) const;
    void redrawControlPoints(const std::vector<int>& indices);
    // Scale mode: the guide at the centre, or the direction marker.
    void placeScaleGuide();
    void updateScaleDirectionMarker();
    void showScaleDirectionMarker(bool on);

    // Animated operation: some selected point has a control-point path.
    bool selectionHasPaths() const;

    // Lets undo work again down to the floor (mode 0 after the first commit).
    void allowUndo(bool allowed);

    // ---- State, for the forms and tests ----
    CMy3DViewDoc& document() const noexcept { return *document_; }
    QxViewManagerServices& views() const noexcept { return views_; }
    const std::vector<QxControlPoint*>& controlPoints() const noexcept { return pointList_; }
    const std::vector<int>& selection() const noexcept { return selection_; }
    const std::vector<int>& figureIndices() const noexcept { return figures_; }
    int referenceIndex() const noexcept { return referenceIndex_; }
    bool isHistoryLocked() const noexcept { return historyLocked_; }
    bool independentMove() const noexcept { return independentMove_; }
    bool isDragging() const noexcept { return dragging_; }
    Qx3DPoint pointPosition(int index) const;
    QxMoveControlPointsForm& form() const noexcept { return *form_; }
    QxArrangeOnPlaneForm& planeForm() const noexcept { return *planeForm_; }
    QxArrangeOnLineForm& lineForm() const noexcept { return *lineForm_; }
    QxScaleControlPointsForm& scaleForm() const noexcept { return *scaleForm_; }
    QxAxisManipulator& guide() const noexcept { return *guide_; }
    QxPointMarkerDrawer& scaleMarker() const noexcept { return *marker_; }
    bool isGuideShown() const noexcept { return guideShown_; }
    QxMoveControlPointsUndoRecord* pendingRecord() const noexcept { return pendingRecord_; }

private:
    QxInteractionView* mainView() const;
    // The figures of the operation, in the order the command gave them.
    std::vector<QxModelFigure*> operationFigures() const;
    std::vector<int> pickAt(QxInteractionView& view, int x, int y) const;
    void markSelection(bool selected);
    void addSelectionToTemporaryDrawers();
    void setFieldsEnabled(bool enabled);
    void showSelectionStart(bool setReference);
    void eraseRubberBands();
    void beginFigureChanges();
    void endFigureChanges();
    void updateMetaSurface();
    void sortSelection();
    void modeZeroButtonDown(QxMousePoint& point, QxInteractionView& view);
    void modeZeroMouseMove(QxMousePoint& point, QxInteractionView& view);
    void modeZeroButtonUp(QxMousePoint& point, QxInteractionView& view, bool left);
    void dragStep(QxMousePoint& point, QxInteractionView& view);
    // The region drag from the press to `point`: its width over the view is
    // the axis length, half its height the radius (view volume units).
    void sizeInfluenceRegion(QxInteractionView& view, const QxMousePoint& point);
    void pickedPointInMode(QxMousePoint& point, QxInteractionView& view);
    void scaleButtonDown(QxMousePoint& point, QxInteractionView& view);
    void scaleMouseMove(QxMousePoint& point, QxInteractionView& view);
    Qx3DPoint restrictedVector(QxInteractionView& view, int dx, int dy, const Qx3DPoint& base,
                               bool useGuide);
    void doubleClick();
    // Runs of consecutive entries of `points` (indices into the control
    // points) that belong to one figure: the figure and the points' own
    // indices.
    void forEachFigureRun(const std::vector<int>& points,
                          const std::function<void(QxModelFigure*, std::vector<int>&)>& run) const;
    // What a move of listed points of one figure leaves in the pending
    // record and, animated, in the paths and the joint's keys.
    void recordFigureMove(std::vector<int>& indices, QxModelFigure* figure,
                          std::vector<Qx3DPoint>& offsets, bool carry);
    // Commits and clears the selection, runs `moves` under the drawing lock
    // into a new pending record and commits it as one step.
    void moveAsOneStep(const std::function<void()>& moves);
    // The .kpa file chosen through the document's save or open prompt; none
    // unless the operation is animated, the program has prompts and the
    // user chose a file.
    std::optional<std::filesystem::path> chooseAnimationFile(bool forSaving) const;
    // The move form and the plane, line and scale tools, in that order.
    std::array<QxControlPointToolForm*, 4> toolForms() const;
    void showHelpAndCursor();

    QxViewManagerServices& views_;
    CMy3DViewDoc* document_;
    const bool animated_;
    int mode_ = moveMode;
    bool buttonDown_ = false;
    bool selectingByRectangle_ = false;
    bool deselectingByRectangle_ = false;
    bool restoringPending_ = false;
    bool historyLocked_ = true;
    bool dragging_ = false;
    bool independentMove_ = true;
    bool viewLockHeld_ = false;
    QxMousePoint pressPoint_;
    const void* rubberBandA_ = nullptr;
    const void* rubberBandB_ = nullptr;
    QxInteractionView* rubberBandView_ = nullptr;
    Qx3DPoint baseMove_{0, 0, 0};
    Qx3DPoint currentMove_{0, 0, 0};
    std::vector<QxControlPoint*> pointList_;
    std::vector<int> selection_;
    bool moveToPointPending_ = false;
    int referenceIndex_ = -1;
    std::vector<int> figureOfPoint_;
    std::vector<int> figures_;
    QxMoveControlPointsUndoRecord* pendingRecord_ = nullptr;
    std::unique_ptr<QxMoveControlPointsUndoRecord> ownedPendingRecord_;
    std::unique_ptr<QxCompoundUndoRecord> pendingCompound_;
    QxControlPointPathsUndoRecord* pathRecord_ = nullptr;
    std::unique_ptr<QxMoveControlPointsForm> form_;
    std::unique_ptr<QxArrangeOnPlaneForm> planeForm_;
    std::unique_ptr<QxArrangeOnLineForm> lineForm_;
    std::unique_ptr<QxScaleControlPointsForm> scaleForm_;
    std::unique_ptr<QxOptionWindow> window_;
    std::unique_ptr<QxOptionWindow> planeWindow_;
    std::unique_ptr<QxOptionWindow> lineWindow_;
    std::unique_ptr<QxOptionWindow> scaleWindow_;
    std::unique_ptr<QxAxisManipulator> guide_;
    bool guideShown_ = false;
    std::unique_ptr<QxMaterial> markerMaterial_;
    std::unique_ptr<QxPointMarkerDrawer> marker_;
};
