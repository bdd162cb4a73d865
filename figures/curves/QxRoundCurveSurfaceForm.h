#pragma once
// "曲線/曲面の丸み付け" (IDD 400) without its controls: the rounding distance
// of curves and surfaces, remembered for the rest of the program's run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

#include <string>

class QxRoundCurveSurfaceForm {
public:
    // Starts from the last confirmed distance (1 at first).
    QxRoundCurveSurfaceForm();

    // OK: false with `message` when the distance is not above 0; otherwise
    // the distance is remembered.
    bool accept(std::u16string& message);

    // Back to 1 (a new program run).
    static void resetRemembered();

    float distance;

    static constexpr int distanceId = 1143;
    static QxFormRows rows();
};

using QxRoundCurveSurfaceDialog = QxFormDialog<QxRoundCurveSurfaceForm>;
