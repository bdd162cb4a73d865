#pragma once
// The form of "図形の移動" (736): the move, rotation (degrees) and centre shown
// in the current user system, "適用" with its repeat step, the two "0"
// buttons, the centre's "指定" and "初期位置", "右ドラッグで回転" (the
// settings' RotateFiguresByRightDragWhileMoving) and the ">>" size. It owns
// what the figures carry now (applied move, rotation and centre), changes
// them live and, when the operation ends, builds the one history entry
// "図形の移動".
//
// The figures always carry the applied move, then the applied rotation
// about the applied centre; the centre travels with the move.

#include "interaction/QxFormCoordinates.h"
#include "operations/QxFigureMotionSet.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxInteractionView;
class QxViewManagerServices;

class QxMoveFiguresForm {
public:
    static constexpr int moveIds[3] = {1071, 1073, 1074};
    static constexpr int rotationIds[3] = {1075, 1077, 1076};
    static constexpr int centreIds[3] = {1080, 1081, 1082};
    static constexpr int zeroMoveId = 1716;
    static constexpr int zeroRotationId = 1623;
    static constexpr int applyId = 1078;
    static constexpr int initialPositionId = 1486;
    static constexpr int specifyCentreId = 1110;
    static constexpr int rightDragId = 2341;
    static constexpr int collapseId = 1061;

    QxMoveFiguresForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    // The figures and their centre, shown as the rotation centre.
    void setFigures(const std::vector<int>& indices);

    // ---- What the dialog's controls do (fields read first) ----
    void apply();
    void zeroMove();
    void zeroRotation();
    void setSpecifyCentre(bool on);
    void initialPosition();
    void setRightDragRotates(bool on);
    // Enter and "閉じる".
    void pressClose();

    // ---- What the operation's mouse does ----
    // A click while picking the centre: the world point becomes the centre.
    void pickCentre(const Qx3DPoint& world);
    // A drag opens the figures' change once and closes it at its end.
    void beginFiguresChange();
    void endFiguresChange();
    // Remembers the applied move as the drag's start.
    void beginMoveDrag();
    // The view's movement for the pixel offset (from the press), restricted
    // by the manipulator part `handle` when it is not -1, added to the
    // move at the drag's start.
    void moveByDrag(QxInteractionView& view, int dx, int dy, int handle);
    // A rotation drag's angles (radians, user system) become the rotation
    // and the repeat step of "適用".
    void rotateByDrag(const Qx3DPoint& radians);

    // Live changes, bracketed by the callers (figures' change, drawing lock).
    void setMove(const Qx3DPoint& move);
    void setRotation(const Qx3DPoint& radians);

    // The end of the operation: values typed but not applied are applied;
    // then, unless the figures carry no move and no rotation, one entry
    // "図形の移動" goes to the history.
    void commit();

    std::u16string helpText() const;

    // ---- Fields (user system) ----
    Qx3DPoint move{0, 0, 0};
    QxFloat3 rotationDegrees{};
    QxFloat3 centre{};
    bool specifyCentre = false;
    bool rightDragRotates = false;
    bool compact = true;
    QxOptionWindowPlace windowPlace;

    // ---- Hooks the operation fills ----
    std::function<void()> endOperation;
    // The centre may have moved: the manipulator follows.
    std::function<void()> centreMoved;
    // The window shows the fields again.
    std::function<void()> valuesChanged;
    // The help text changed.
    std::function<void()> helpChanged;

    // ---- State ----
    const Qx3DPoint& appliedMove() const noexcept { return appliedMove_; }
    const Qx3DPoint& appliedRotation() const noexcept { return appliedRotation_; }
    const Qx3DPoint& appliedCentre() const noexcept { return appliedCentre_; }
    const Qx3DPoint& figuresCentre() const noexcept { return figuresCentre_; }
    bool pickingCentre() const noexcept { return pickingCentre_; }
    bool applyEnabled() const noexcept { return !specifyCentre; }
    const QxFigureMotionSet& figures() const noexcept { return figures_; }
    Qx3DPoint centrePoint() const { return QxFormCoordinates::toPoint(centre); }

private:
    // "適用" after the values were read: the repeat rule, then the change.
    void applyValues();
    void showValues();
    void endSpecifyingCentre();

    CMy3DViewDoc& document_;
    QxViewManagerServices& views_;
    QxFigureMotionSet figures_;
    Qx3DPoint appliedMove_{0, 0, 0};
    Qx3DPoint appliedRotation_{0, 0, 0};
    Qx3DPoint appliedCentre_{0, 0, 0};
    std::array<double, 6> lastApply_{};
    std::array<double, 6> applyStep_{};
    Qx3DPoint figuresCentre_{0, 0, 0};
    Qx3DPoint rotationRadians_{0, 0, 0};
    bool centreEdited_ = false;
    bool pickingCentre_ = false;
    QxFloat3 dragStartMove_{};
};
