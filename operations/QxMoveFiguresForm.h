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
#include "operations/QxRigidMotionForm.h"

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxMoveFiguresForm final : public QxRigidMotionForm {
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
    void apply() override;
    void zeroMove();
    void zeroRotation();
    void setSpecifyCentre(bool on) override;
    void initialPosition();
    void setRightDragRotates(bool on);

    // ---- What the operation's mouse does ----
    // Remembers the applied move as the drag's start.
    void beginMoveDrag();
    // The world movement of a drag (from the press) is added to the move
    // at the drag's start.
    void moveByDrag(const Qx3DPoint& worldMovement);
    // A rotation drag's angles (radians, user system) become the rotation
    // and the repeat step of "適用".
    void rotateByDrag(const Qx3DPoint& radians) { rotateByDragAngles(radians); }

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
    bool rightDragRotates = false;

    Qx3DPoint centrePoint() const { return QxFormCoordinates::toPoint(centre); }

private:
    void liveMove(const Qx3DPoint& m) override { setMove(m); }
    void liveRotation(const Qx3DPoint& radians) override { setRotation(radians); }
    void showRotationDegrees(const Qx3DPoint& degrees) override;
    void setCentreField(const Qx3DPoint& ucs) override;
    Qx3DPoint centreField() const override { return centrePoint(); }

    bool centreEdited_ = false;
    QxFloat3 dragStartMove_{};
};
