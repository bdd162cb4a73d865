#pragma once
// The rule of the approximation dialog ("メタボール形状の近似の度合い") that
// edits the document's voxel size, kept apart from the dialog so it can be
// tested without a user interface.

#include "figures/core/QxFormDialog.h"

// The smallest voxel size the dialog's edit accepts (it has no maximum).
inline constexpr float metaApproximationMinimum = 0.00001f;

// The value after one step of the up-down control. `delta` is the control's
// notification delta: -1 for the up arrow, +1 for the down arrow, so the up
// arrow adds 1. Values below 1 are left alone (finer sizes are typed); the
// others step and are clamped to 1..10.
float spinMetaApproximation(float value, int delta);

// What the dialog edits: the voxel size, set to the document's before the
// dialog runs and read after OK.
struct QxMetaApproximationForm {
    float value = 0.0f;
};
using QxMetaApproximationDialog = QxFormDialog<QxMetaApproximationForm>;
