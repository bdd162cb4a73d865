#pragma once
// "パースの設定" (dialog 152) without its controls: the perspective angle
// (degrees) and the distance from the eye to the screen, the apply-on-close
// flag and the buttons' rules. The perspective tool answers "適用" and ends
// itself on OK and Cancel.

#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>

class QxViewAngleForm {
public:
    static constexpr int angleId = 1010;
    static constexpr int distanceId = 1168;
    static constexpr int applyId = 1078;

    float angle = 0.0f;
    float distance = 0.0f;
    // Set by OK, cleared by Cancel; ending the tool otherwise applies too.
    bool applyOnClose = true;
    QxOptionWindowPlace windowPlace;
    // The tool's "適用" and its end (the view manager's reset); the form is
    // not touched after endOperation returns.
    std::function<void()> apply;
    std::function<void()> endOperation;

    void pressApply() {
        if (apply)
            apply();
    }
    // The refusal to show (the dialog stays), or empty when the tool ends.
    std::u16string pressOk() {
        if (angle < 0.00005f || angle > 90.0f)
            return u"パース角度は、0度から90度の間の角度を指定してください。";
        if (distance < 0.00005f)
            return u"画面までの距離は、0より大きな値を指定して下さい。";
        applyOnClose = true;
        end();
        return {};
    }
    void pressCancel() {
        applyOnClose = false;
        end();
    }

private:
    void end() {
        if (endOperation)
            endOperation();
    }
};
