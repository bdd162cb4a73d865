#pragma once
// "べベル" (IDD 273) without its controls: how far the selected region moves
// inwards and upwards, the cross-section of the band joining it to its
// surroundings and the band's number of divisions, remembered for the
// program's run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

#include <string>

class QxBevelForm {
public:
    // The section shapes of list 1386, in list order.
    static constexpr int sectionCount = 4;
    static const char16_t* const sectionNames[sectionCount];

    static constexpr int minimumDivisions = 1;
    // More divisions would ask for more band triangles than memory holds.
    static constexpr int maximumDivisions = 10000;
    // Both amounts below this are refused.
    static constexpr double amountTolerance = 5e-5;
    static const char16_t* const zeroAmountsMessage;

    // Starts from the last confirmed values (1, 1, "直線", 1 at first).
    QxBevelForm();

    // A division count brought into minimumDivisions..maximumDivisions.
    static int clampDivisions(long long count);

    // OK: false (the dialog stays open, nothing remembered) when both
    // amounts are below the tolerance in magnitude; otherwise the count is
    // brought into its limits, a section outside the list becomes "直線", and
    // the four values are remembered.
    bool accept();

    // Back to the start-up values (a new program run).
    static void resetRemembered();

    float inwardAmount;
    float upwardAmount;
    int sectionShape;
    int divisionCount;

    // The rows of the dialog: the two amounts, the section list and the count.
    static constexpr int inwardId = 1383;
    static constexpr int upwardId = 1384;
    static constexpr int sectionId = 1386;
    static constexpr int divisionsId = 1111;
    static QxFormRows rows();
};

using QxBevelDialog = QxFormDialog<QxBevelForm>;
