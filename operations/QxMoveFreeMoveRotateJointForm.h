#pragma once
// The form of "自由移動回転関節の移動" (704), the window of the free
// move/rotate joint operation: the joint's translation along its own three
// axes and its rotation in degrees as typed values, "適用" with its repeat
// step, the two "0" buttons, the move/rotate mode of a drag and the ">>"
// size. The drags of the operation reach the joint through it as well.

#include <array>
#include <functional>

class QxInteractionView;
class QxMoveFreeMoveRotateJointHandler;
class QxOptionWindow;
class QxViewManagerServices;
struct QxMousePoint;

class QxMoveFreeMoveRotateJointForm {
public:
    static constexpr int dialogId = 704;
    static constexpr int moveModeId = 1547;
    static constexpr int rotateModeId = 1499;
    static constexpr int collapseId = 1061;
    static constexpr int translationIds[3] = {1170, 1171, 1172};
    static constexpr int rotationIds[3] = {2193, 2194, 2195};
    static constexpr int zeroTranslationId = 1716;
    static constexpr int zeroRotationId = 1623;
    static constexpr int applyId = 1078;
    static constexpr int compactFrameId = 1063;
    static constexpr int fullFrameId = 1065;
    static constexpr int moveMode = 0;
    static constexpr int rotateMode = 1;

    // Reads the joint, with the remembered "適用" values set, and takes the
    // remembered size and mode.
    explicit QxMoveFreeMoveRotateJointForm(QxMoveFreeMoveRotateJointHandler& handler);
    // The size and mode are remembered for the next window.
    ~QxMoveFreeMoveRotateJointForm();
    QxMoveFreeMoveRotateJointForm(const QxMoveFreeMoveRotateJointForm&) = delete;
    QxMoveFreeMoveRotateJointForm& operator=(const QxMoveFreeMoveRotateJointForm&) = delete;

    // The joint's six values into the joint values and the edits (degrees;
    // below 1e-6 shown as 0); with `setRemembered` the applied and step
    // values become the edit values.
    void loadFromJoint(bool setRemembered);
    // "適用": typed values are applied as they are; unchanged ones add the
    // step once more.
    void apply();
    // The two "0" buttons: their three edits to 0, applied as typed.
    void zeroTranslation();
    void zeroRotation();
    // The six values become the shown and the joint's values and pose it.
    void applyValues(const std::array<double, 6>& values);

    // A drag step by (dx, dy) pixels from the press, along the highlighted
    // manipulator part when there is one.
    void translateByMouse(int dx, int dy, int part, QxInteractionView& view);
    // A rotation drag step from the press through the previous point.
    void rotateByMouse(const QxMousePoint& start, const QxMousePoint& current,
                       const QxMousePoint& previous, int part, QxInteractionView& view);
    // A rotation drag begins from the joint's rotation.
    void beginRotationDrag();

    // The window's fields are read into the form (false: invalid input);
    // the window shows the form again. Both do nothing headless.
    bool readFields();
    void show() const;

    // ---- Fields ----
    std::array<double, 6> jointValues{};
    std::array<double, 6> applied{};
    std::array<double, 6> stepValues{};
    std::array<double, 3> rotationAtDragStart{};
    // X, Y, Z and the X, Y, Z axis rotations in degrees.
    std::array<float, 6> edits{};
    int mode = moveMode;
    bool compact = true;

    // Set by the window: reads its fields (false on invalid input).
    std::function<bool()> fieldReader;
    // "閉じる" and the window's close box end the operation.
    std::function<void()> closePressed;
    QxViewManagerServices* views = nullptr;
    QxOptionWindow* window = nullptr;

    // The first window opens compact and in move mode.
    static void resetRemembered();

private:
    QxMoveFreeMoveRotateJointHandler& handler_;
};
