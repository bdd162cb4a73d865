#pragma once
// "視点位置を指定" (dialog 250) without its controls: the eye point and the
// direction to the gaze point in the current user coordinate system, which
// point the next click gives, the apply-on-close flag and the buttons' rules.

#include "interaction/QxFormCoordinates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

class QxEyeDirectionForm {
public:
    static constexpr int eyeIds[3] = {1326, 1327, 1328};
    static constexpr int directionIds[3] = {1329, 1330, 1331};

    explicit QxEyeDirectionForm(QxCurrentSystem system) : system_(std::move(system)) {}

    Qx3DPoint getEyePoint() const { return QxFormCoordinates::worldPoint(system_, eye); }
    Qx3DPoint getDirection() const { return QxFormCoordinates::worldVector(system_, direction); }

    // Focusing an eye field makes the next click give the eye point, a
    // direction field the gaze point.
    void fieldFocused(int controlId) {
        if (std::ranges::find(eyeIds, controlId) != std::end(eyeIds))
            nextClickGivesEye = true;
        else if (std::ranges::find(directionIds, controlId) != std::end(directionIds))
            nextClickGivesEye = false;
    }
    // The refusal to show (the dialog stays), or empty when the tool ends.
    std::u16string pressOk() {
        if (std::ranges::all_of(direction, [](float c) { return std::abs(c) < 0.00005f; }))
            return u"眺める方向には、長さが0より大きいベクトルを指定してください。";
        applyOnClose = true;
        end();
        return {};
    }
    void pressCancel() {
        applyOnClose = false;
        end();
    }

    QxFloat3 eye{};
    QxFloat3 direction{};
    bool applyOnClose = true;
    bool nextClickGivesEye = true;
    QxOptionWindowPlace windowPlace;
    std::function<void()> endOperation;

private:
    void end() {
        if (endOperation)
            endOperation();
    }

    QxCurrentSystem system_;
};
