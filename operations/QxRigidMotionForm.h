#pragma once
// What the forms of the live rigid motions ("図形の移動" 736, "図形の回転"
// 737) share: the figures they change live (QxFigureMotionSet), the
// rotation they carry now about the applied centre, the repeat rule of
// "適用", picking the rotation centre ("指定"), the hooks the operation
// fills and the one history entry the operation's end leaves.
//
// A form supplies its own fields (as the dialog shows them) and how the
// figures follow a new move and a new rotation (liveMove, liveRotation).

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"
#include "operations/QxFigureMotionSet.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class CMy3DViewDoc;
class QxOptionWindow;
class QxViewManagerServices;

// The repeat rule of "適用" over six values: the move (x, y, z) and the
// rotation (x, y, z, radians), both in the user system.
struct QxApplyRepeat {
    std::array<double, 6> last{};
    std::array<double, 6> step{};

    // Values that differ from the last applied ones by more than `limit`
    // (in some component) become the last values and the step; otherwise
    // the step is added once more. The values to apply.
    const std::array<double, 6>& next(const std::array<double, 6>& typed, double limit);
    // A drag sets the values and the step directly.
    void setMove(const Qx3DPoint& move);
    void setRotation(const Qx3DPoint& radians);
};

class QxRigidMotionForm {
public:
    // Values closer than this count as unchanged.
    static constexpr double step = 5e-05;
    static constexpr double degree = 0.0174532925199433;
    static constexpr double toDegrees = 57.29577951308230155;

    QxRigidMotionForm(const QxRigidMotionForm&) = delete;
    QxRigidMotionForm& operator=(const QxRigidMotionForm&) = delete;

    // The operation's hooks: ending resets the views to the default
    // operation, a new help text goes to the views, `centreMoved` follows
    // the centre, the values go to `window` while it is open.
    void connectOperation(std::function<void()> centreFollower,
                          const std::unique_ptr<QxOptionWindow>& window);
    // The hooks that draw go before the operation's end commits.
    void disconnectLiveHooks();

    // "適用" and "指定" of the dialogs (their fields read first).
    virtual void apply() = 0;
    virtual void setSpecifyCentre(bool on) = 0;

    // A drag opens the figures' change once and closes it at its end.
    void beginFiguresChange();
    void endFiguresChange();
    // A click while picking the centre: the world point becomes the centre.
    void pickCentre(const Qx3DPoint& world);
    // Enter and "閉じる".
    void pressClose();

    // ---- Fields ----
    bool specifyCentre = false;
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
    // The centre field as a point (user system): where the manipulator stands.
    Qx3DPoint centreInUcs() const { return centreField(); }

protected:
    QxRigidMotionForm(CMy3DViewDoc& document, QxViewManagerServices& views);
    ~QxRigidMotionForm();

    // ---- What a form supplies ----
    // The figures follow a new move / rotation (user system); the callers
    // bracket the change. A form without a move ignores liveMove.
    virtual void liveMove(const Qx3DPoint& move) { (void)move; }
    virtual void liveRotation(const Qx3DPoint& radians) = 0;
    // The rotation field shows these degrees (already cleaned).
    virtual void showRotationDegrees(const Qx3DPoint& degrees) = 0;
    // The centre field takes this user-system point.
    virtual void setCentreField(const Qx3DPoint& ucs) = 0;
    // The centre field as a point (user system).
    virtual Qx3DPoint centreField() const = 0;

    // ---- What a form calls ----
    void showValues();
    void notifyHelp();
    // The figures, their centre in the user system.
    void takeFigures(const std::vector<int>& indices);
    // The live turn from the applied rotation to `radians` about `centre`
    // (nothing when they are within `step`): the rotation field shows it.
    bool turn(const Qx3DPoint& radians, const Qx3DPoint& centre);
    // "適用": the typed move and rotation, or the repeat step once more.
    void applyTyped(const Qx3DPoint& move, const Qx3DPoint& radians);
    // A rotation drag's angles: applied, and the repeat step.
    void rotateByDragAngles(const Qx3DPoint& radians);
    // "指定" on: a rotation the figures carry is taken back first, then the
    // clicks pick the centre.
    void startSpecifyingCentre();
    void endSpecifyingCentre();
    // The end of the operation: values typed but not applied are applied;
    // then, unless the figures carry no move and no rotation, one entry
    // `name` goes to the history (with move steps when `withMove`).
    void commitEntry(const std::u16string& name, const Qx3DPoint& typedMove,
                     const Qx3DPoint& typedRadians, bool withMove);

    CMy3DViewDoc& document_;
    QxViewManagerServices& views_;
    QxFigureMotionSet figures_;
    Qx3DPoint appliedMove_{0, 0, 0};
    Qx3DPoint appliedRotation_{0, 0, 0};
    Qx3DPoint appliedCentre_{0, 0, 0};
    Qx3DPoint figuresCentre_{0, 0, 0};
    Qx3DPoint rotationRadians_{0, 0, 0};
    QxApplyRepeat repeat_;
    bool pickingCentre_ = false;
};
