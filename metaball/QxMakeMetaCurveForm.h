#pragma once
// The dialog "曲線メタボール作成" (IDD 728) of the command that turns arcs and
// curves into curve metaballs, without its controls: visible radius,
// strength and softness, remembered for the rest of the program's run.

#include "figures/core/QxFormDialog.h"
#include "metaball/QxMetaKindPropertyForm.h" // QxScrollAction

class QxMakeMetaCurveForm {
public:
    // The smallest radius the radius field accepts.
    static constexpr float minimumRadius = 0.0001f;

    // Starts from the values of the last confirmation (10, 1, 1 at first).
    QxMakeMetaCurveForm();

    // Softness scroll bar, 0..100.
    int scrollPosition() const { return position_; }
    // Lines move by 1, pages by 10, the thumb to trackPosition; the position
    // is clamped to 0..100 and softness = position x 0.01.
    void scroll(QxScrollAction action, int trackPosition = 0);
    // Sets the softness and puts the bar at softness x 100.
    void setSoftness(float value);

    // OK: false (dialog stays open) when the radius is below the minimum or
    // a value is not finite; otherwise the values are remembered.
    bool accept();

    // Back to 10, 1, 1 (a new program run).
    static void resetRemembered();

    float radius;   // visible radius
    float strength; // weight
    float softness; // shown softness 0..1

private:
    int position_ = 100;
};

// The dialog as the command sees it: run shows it modally on the form and
// returns true on OK (the form has accepted). The program installs one at
// start-up (installFormDialog).
using QxMakeMetaCurveDialog = QxFormDialog<QxMakeMetaCurveForm>;
