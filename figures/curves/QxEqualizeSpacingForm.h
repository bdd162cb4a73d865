#pragma once
// "等間隔にする" (IDD 373) without its controls: the directions in which the
// control points of a surface are evened out. The command sets both before
// the run and reads them after OK.

#include "figures/core/QxFormDialog.h"

struct QxEqualizeSpacingForm {
    bool horizontal = true; // 1617 "横方向"
    bool vertical = true;   // 1618 "縦方向"
};

using QxEqualizeSpacingDialog = QxFormDialog<QxEqualizeSpacingForm>;
