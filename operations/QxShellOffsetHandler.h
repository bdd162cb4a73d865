#pragma once
// The live offset operations on triangle meshes and subdivision surfaces:
// the thickness (every figure becomes a shell whose upper face is a copy of
// its surface) and the partial push (the selected triangles or faces are
// detached). At the start each figure gets its copy joined by walls of the
// chosen rows, lying where the surface is; the upper part then moves by a
// vector (the axis manipulator's drag or typed values) or along the vertex
// normals by a distance, and the walls follow by their shares. OK commits
// one step, Cancel, "0" or the right button before the end revert it. Every
// change of a figure runs under the counted drawing lock.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxShellOffsetForm.h"
#include "operations/QxWeightedVertexMoves.h"

#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxAxisManipulator;
class QxCompoundUndoRecord;
class QxModelFigure;
class QxViewManagerServices;

class QxShellOffsetHandler : public QxInteractionHandler {
public:
    static constexpr int cursorId = 154;
    static constexpr int dragCursorId = 155;

    // What a figure's build hands over: the vertices that move with the
    // upper part (mesh or control-mesh vertex numbers), their unit
    // directions in normal mode and their shares of the offset.
    using Moves = QxVertexMoves;

    ~QxShellOffsetHandler() override;

    // Builds the shells (or pushed parts) of the listed figures at zero
    // offset; the command calls it once.
    void build(const std::vector<int>& figureIndices);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void onAnimationFrameChanging() override { pressOk(); }
    void getHelpText(std::u16string& text) override { text = helpText_; }
    int getCursor() override { return dragging_ ? dragCursorId : cursorId; }

    // ---- What the window's controls do (fields read first) ----
    void pressOk();
    void pressZero();
    void pressApply();
    void pressCancel();
    void normalModeSwitched();

    // ---- Moving the upper part (all figures at once) ----
    void moveByVector(const Qx3DPoint& world, bool keepApplyMemory);
    void moveAlongNormals(double distance, bool keepApplyMemory);
    // New wall rows typed: back to zero, the shells rebuilt with them.
    void rebuildIfDivisionsChanged();
    Qx3DPoint appliedVectorWorld() const;

    QxShellOffsetForm& form() { return *form_; }
    QxOptionWindow* window() const { return window_.get(); }
    int divisions() const { return divisions_; }
    const std::vector<QxModelFigure*>& figures() const { return moved_.figures(); }
    const std::vector<Moves>& moves() const { return moved_.moves(); }
    Qx3DPoint centreUcs() const { return centreUcs_; }
    QxAxisManipulator* manipulator() const { return manipulator_.get(); }
    bool manipulatorShown() const { return overlayShown_; }
    bool dragging() const { return dragging_; }

protected:
    enum class Kind { thickness, push };

    QxShellOffsetHandler(QxViewManagerServices& views, Kind kind,
                         std::unique_ptr<QxShellOffsetForm> form, std::u16string helpText);

    // The window opens on the concrete form.
    template <class Form>
    void openWindow(Form& form) {
        window_ = openOptionWindow(form);
    }

private:
    bool buildFigure(QxModelFigure& figure, Moves& moves, QxCompoundUndoRecord& record);
    void showManipulatorByMode();
    void updateManipulator();
    // Takes every figure back to its state before the start.
    void revert();
    void commit();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    const Kind kind_;
    const std::u16string helpText_;
    std::unique_ptr<QxShellOffsetForm> form_;
    int divisions_ = 1;
    std::vector<int> figureIndices_;
    QxWeightedVertexMoves moved_;
    bool dragging_ = false;
    QxMousePoint pressPoint_;
    Qx3DPoint dragStartVector_{0, 0, 0};
    double dragStartDistance_ = 0.0;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    bool overlayShown_ = false;
    Qx3DPoint centreUcs_{0, 0, 0};
    Qx3DPoint centreWorld_{0, 0, 0};
    Qx3DPoint dragBase_{0, 0, 0};
    std::unique_ptr<QxCompoundUndoRecord> record_;
    std::unique_ptr<QxOptionWindow> window_;
};
