#pragma once
// "等間隔にする" (IDD 373) without its controls: the directions in which the
// control points of a surface are evened out. The command sets both before
// the run and reads them after OK.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

struct QxEqualizeSpacingForm {
    bool horizontal = true; // 1617 "横方向"
    bool vertical = true;   // 1618 "縦方向"

    static constexpr int horizontalId = 1617;
    static constexpr int verticalId = 1618;
    static QxFormRows rows() {
        return {QxFormRow::note(u"曲面で等間隔にする方向を指定して下さい。"),
                QxFormRow::check(horizontalId, u"横方向"), QxFormRow::check(verticalId, u"縦方向")};
    }
};

using QxEqualizeSpacingDialog = QxFormDialog<QxEqualizeSpacingForm>;
