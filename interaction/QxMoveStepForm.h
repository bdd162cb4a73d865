#pragma once
// "動く距離の刻み幅" (dialog 222) without its controls: the movement step of
// mouse drags and whether it always applies. The command fills it from the
// main view and, after OK, writes both values into every view.

#include "figures/core/QxFormRows.h"

#include <string>

class QxMoveStepForm {
public:
    static constexpr int stepId = 1222;
    static constexpr int alwaysId = 2222;
    static QxFormRows rows() {
        return {QxFormRow::edit(QxFormRowKind::Real, stepId, u"一度に動く距離："),
                QxFormRow::check(alwaysId, u"常に移動距離を制限")};
    }

    float step = 10.0f;
    bool alwaysLimit = false;

    // OK: false, with the message to show, for a negative step (the dialog
    // stays open).
    bool accept(std::u16string& message) const {
        if (step < 0.0f) {
            message = u"移動距離は、0以上の値を指定して下さい。";
            return false;
        }
        return true;
    }
};
