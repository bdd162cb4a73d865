#pragma once
// "回転角度の刻み幅" (dialog 224) without its controls: the angle step of
// mouse rotations (degrees) and whether the step always applies.

#include <string>

class QxRotationStepForm {
public:
    static constexpr int angleId = 1010;
    static constexpr int alwaysId = 2222;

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
