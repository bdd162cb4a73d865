#pragma once
// "選択された線分の分割" (IDD 178) without its controls: the number of equal
// parts line figures are divided into, remembered for the program's run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxDivideLinesForm {
public:
    static constexpr unsigned minimumCount = 2;
    // Larger counts would ask for more pieces than memory holds.
    static constexpr unsigned maximumCount = 10000;

    // Starts from the last confirmed count (2 at first).
    QxDivideLinesForm();

    // OK: the count is brought into minimumCount..maximumCount (a typed 0
    // or 1 becomes 2) and remembered; always accepted.
    bool accept();

    // A count brought into minimumCount..maximumCount.
    static unsigned clampCount(long long count);
    // Back to 2 (a new program run).
    static void resetRemembered();

    unsigned divisionCount;

    // The count with its spin.
    static constexpr int countId = 1111;
    static constexpr int spinId = 1113;
    static QxFormRows rows();
};

using QxDivideLinesDialog = QxFormDialog<QxDivideLinesForm>;
