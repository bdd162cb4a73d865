#pragma once
// "回転角度の刻み幅" (dialog 224) without its controls: the angle step of
// mouse rotations (degrees) and whether the step always applies.

#include "figures/core/QxFormRows.h"

#include <string>

class QxRotationStepForm {
public:
    static constexpr int angleId = 1010;
    static constexpr int alwaysId = 2222;
    static QxFormRows rows() {
        return {
            QxFormRow::edit(QxFormRowKind::Real, angleId, u"一度に回転する角度：").withUnit(u"度"),
            QxFormRow::check(alwaysId, u"常に回転角度を制限")};
    }

    float angle = 30.0f;
    bool alwaysRestrict = false;

    // OK: false, with the message to show, for an angle below the geometric
    // tolerance (the dialog stays open).
    bool accept(std::u16string& message) const {
        if (angle < 5e-05f) {
            message = u"角度には、0より大きな値を指定して下さい。";
            return false;
        }
        return true;
    }
};
