#pragma once
// The two windows of the border extension, without their controls: the
// edge selection "縁の押し出し" (732: a prompt, OK enabled while an edge is
// selected, "キャンセル") and the move "縁の押し出し" (731): "距離で指定"
// (2276), the movement X, Y, Z (1020, 1022, 1024 in the current user
// system; 1020 alone, labelled "距離：" (1694), as the distance), "適用"
// (1078), "0" (1621), "縦の分割数：" (1146, 0 … 10000, 0 used as 1), "縁選択へ"
// (2277) and "終了" (1). The distance mode is kept for the run.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"

#include <functional>

class QxExtendEdgesSelectionForm {
public:
    static constexpr int dialogId = 732;

    void pressOk() { if (ok && okEnabled) ok(); }
    void pressCancel() { if (cancel) cancel(); }

    bool okEnabled = false;
    QxOptionWindowPlace windowPlace;
    std::function<void()> ok;
    std::function<void()> cancel;
};

class QxExtendEdgesForm {
public:
    static constexpr int dialogId = 731;
    static constexpr int distanceModeId = 2276;
    static constexpr int offsetIds[3] = {1020, 1022, 1024};
    static constexpr int firstLabelId = 1670;
    static constexpr int distanceLabelId = 1694;
    static constexpr int applyId = 1078;
    static constexpr int zeroId = 1621;
    static constexpr int divisionsId = 1146;
    static constexpr int backToSelectionId = 2277;
    static constexpr int maximumDivisions = 10000;
    static constexpr double tolerance = 5e-5;

    static bool& keptDistanceMode();
    QxExtendEdgesForm() { distanceMode = keptDistanceMode(); }

    // 0 … 10000 as typed; the operation uses (and shows) 0 as 1.
    static int clampedDivisions(long long typed);

    // The movement, last applied and step back to 0, one row, not moved.
    void reset();
    // "適用": the target movement (user system; the distance in x in
    // distance mode). A typed value other than the last applied one, or a
    // new row count, starts again from it; otherwise the last step repeats.
    QxFloat3 applyTarget(int builtDivisions);
    // The figures now carry `shown`: the fields show it; unless kept, the
    // last applied value and the step become it too.
    void setCurrent(const Qx3DPoint& shown, bool keepApplyMemory);
    bool typedDiffersFromCurrent() const;

    // ---- The controls (the window writes its fields first) ----
    void pressApply() { if (apply) apply(); }
    void pressZero() { if (zero) zero(); }
    void pressBackToSelection() { if (backToSelection) backToSelection(); }
    void pressEnd() { if (end) end(); }
    void pressClose() { if (close) close(); }
    void setDistanceMode(bool on);
    // The window closes: the mode is kept.
    void windowClosed() { keptDistanceMode() = distanceMode; }

    bool distanceMode = false;
    QxFloat3 typed{0.0f, 0.0f, 0.0f};
    int divisions = 1;
    // The border has moved since the extrusion or since "0".
    bool modified = false;
    // User system; the distance in x in distance mode.
    Qx3DPoint current{0, 0, 0};
    Qx3DPoint lastApplied{0, 0, 0};
    Qx3DPoint step{0, 0, 0};
    QxOptionWindowPlace windowPlace;

    std::function<void()> apply;
    std::function<void()> zero;
    std::function<void()> backToSelection;
    std::function<void()> end;
    std::function<void()> close;
    std::function<void()> distanceModeChanged;
};
