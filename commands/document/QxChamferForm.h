#pragma once
// "面取り" (IDD 269) without its controls: the length cut off on either side
// of a polyline corner, remembered for the program's run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxChamferForm {
public:
    // Starts from the last confirmed length (5 at first).
    QxChamferForm();

    // OK: remembers the length; no further check.
    bool accept();

    // Back to 5 (a new program run).
    static void resetRemembered();

    float length;

    static constexpr int lengthId = 1168;
    static QxFormRows rows();
};

using QxChamferDialog = QxFormDialog<QxChamferForm>;
