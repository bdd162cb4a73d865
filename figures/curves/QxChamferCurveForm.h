#pragma once
// "曲線/曲面の面取り" (IDD 401) without its controls: the chamfer distance of
// curves and surfaces. The distance shown when the dialog closes is kept for
// the next opening whichever button closed it.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

#include <string>

class QxChamferCurveForm {
public:
    // Starts from the distance the dialog last closed with (1 at first).
    QxChamferCurveForm();

    // OK: false with `message` when the distance is not above 0.
    bool accept(std::u16string& message);

    // The dialog closes (OK or Cancel): the distance is kept for the next
    // opening.
    void close();

    // Back to 1 (a new program run).
    static void resetRemembered();

    float distance;

    static constexpr int distanceId = 1168;
    static QxFormRows rows();
};

using QxChamferCurveDialog = QxFormDialog<QxChamferCurveForm>;
