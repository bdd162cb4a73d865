#pragma once
// "丸み付け" (IDD 265) without its controls: the radius and the number of
// divisions of rounded polyline corners, remembered for the rest of the
// program's run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

#include <string>

class QxRoundCornersForm {
public:
    // Starts from the last confirmed values (radius 5, 10 divisions at first).
    QxRoundCornersForm();

    static constexpr unsigned maximumDivisions = 10000;

    // OK: false with `message` for 0 divisions, else for a radius of at most
    // 1e-6; otherwise both are remembered, the divisions at most
    // maximumDivisions.
    bool accept(std::u16string& message);

    // Back to 5 and 10 (a new program run).
    static void resetRemembered();

    float radius;
    unsigned divisions;

    static constexpr int radiusId = 1143;
    static constexpr int divisionsId = 1111;
    static QxFormRows rows();
};

using QxRoundCornersDialog = QxFormDialog<QxRoundCornersForm>;
