#pragma once
// The window of the thickness (490, "厚み付け") and the partial push (491,
// "部分押し出し"), without its controls: "法線方向に移動" (1640), the offset
// (1020, 1022, 1024 in the current user system; 1020 alone, labelled
// "距離：" (1694), as the distance along the normals), "適用" (1078), "0"
// (1621) and the wall rows "縦の分割数：" (1146, 1 … 10000). The form keeps
// what is applied to the figures now and the memory of "適用": pressed again
// on its own result it goes on by the same step. The normal mode is kept for
// the run, separately for each of the two windows.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"

#include <functional>

class QxShellOffsetForm {
public:
    static constexpr int normalModeId = 1640;
    static constexpr int offsetIds[3] = {1020, 1022, 1024};
    static constexpr int firstLabelId = 1670;
    static constexpr int distanceLabelId = 1694;
    static constexpr int applyId = 1078;
    static constexpr int zeroId = 1621;
    static constexpr int divisionsId = 1146;
    static constexpr int minimumDivisions = 1;
    static constexpr int maximumDivisions = 10000;
    // Differences of offsets below this count as none.
    static constexpr double tolerance = 5e-5;

    virtual ~QxShellOffsetForm() = default;

    static int clampedDivisions(long long typed);

    // "適用": the target offset (user system; the distance in x in normal
    // mode). A value other than the last series' total, or new wall rows,
    // starts a new series; otherwise the series goes on by its step.
    QxFloat3 applyTarget(int builtDivisions);
    // The figures now carry `shown` (user system): the offset fields show
    // it; unless the apply memory is kept, a new series starts at it.
    void setApplied(const Qx3DPoint& shown, bool keepApplyMemory);
    // Whether the typed offset differs from the applied one.
    bool offsetDiffersFromApplied() const;

    // ---- The controls (the window writes its fields first) ----
    void pressOk() { if (ok) ok(); }
    void pressCancel() { if (cancel) cancel(); }
    void pressApply() { if (apply) apply(); }
    void pressZero() { if (zero) zero(); }
    void setNormalMode(bool on);
    // The window closes: the mode is kept.
    virtual void windowClosed() = 0;

    // ---- Fields ----
    bool normalMode = false;
    QxFloat3 offset{0.0f, 0.0f, 0.0f};
    int divisionsInput = 1;
    // What the figures carry now (user system; the distance in x in normal
    // mode), and the memory of "適用".
    Qx3DPoint applied{0, 0, 0};
    Qx3DPoint applyTotal{0, 0, 0};
    Qx3DPoint applyIncrement{0, 0, 0};
    // Whether the operation's end keeps the change.
    bool commitOnClose = true;
    QxOptionWindowPlace windowPlace;

    // The operation's parts behind the buttons.
    std::function<void()> ok;
    std::function<void()> cancel;
    std::function<void()> apply;
    std::function<void()> zero;
    std::function<void()> normalModeChanged;

protected:
    QxShellOffsetForm() = default;
};

// "厚み付け" (490).
class QxGiveThicknessForm final : public QxShellOffsetForm {
public:
    static constexpr int dialogId = 490;
    static bool& keptNormalMode();
    QxGiveThicknessForm() { normalMode = keptNormalMode(); }
    void windowClosed() override { keptNormalMode() = normalMode; }
};

// "部分押し出し" (491).
class QxPushPartForm final : public QxShellOffsetForm {
public:
    static constexpr int dialogId = 491;
    static bool& keptNormalMode();
    QxPushPartForm() { normalMode = keptNormalMode(); }
    void windowClosed() override { keptNormalMode() = normalMode; }
};
