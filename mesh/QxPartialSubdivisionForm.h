#pragma once
// The values and control rules of the partial subdivision options dialog
// ("三角形メッシュの部分分割"), free of any UI toolkit. Its values start from
// ones remembered for the program's run (not stored in the settings).
// Only "周りも分割" is shown; the mode choice and the angle stay hidden and
// a confirmed dialog always hands back the plane mode.

#include <string_view>

class QxPartialSubdivisionForm {
public:
    static constexpr int planeMode = 0;  // "平面で分割"
    static constexpr int curvedMode = 1; // "曲面を近似"

    // The remembered values: mode 0, angle 90, "周りも分割" off at start-up.
    QxPartialSubdivisionForm();

    // "平面で分割" / "曲面を近似" clicked.
    void clickPlaneMode() { subdivisionMode = planeMode; }
    void clickCurvedMode() { subdivisionMode = curvedMode; }
    // In the curved mode the angle is usable and "周りも分割" is not; in the
    // plane mode the other way round.
    bool isAngleEnabled() const { return subdivisionMode == curvedMode; }
    bool isSurroundingsEnabled() const { return subdivisionMode != curvedMode; }

    // "OK": reads the angle text (a non-negative C-locale real); false keeps
    // the dialog open and remembers nothing. Otherwise the angle and
    // "周りも分割" are remembered and the mode becomes (and is remembered as)
    // the plane mode.
    bool accept(std::string_view angleText);

    // Back to the start-up values (for a new run of the program's tests).
    static void resetRemembered();

    int subdivisionMode;
    float subdivisionAngle;
    bool subdivideSurroundings;
};
