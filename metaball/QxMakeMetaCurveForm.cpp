/*
 * Holds the state behind a dialog. A new form starts from values kept for the whole process, the
 * fields and scroll bar edit its own copy, and only a successful accept writes them back, so an
 * abandoned form leaves no trace.
 */
#include "metaball/QxMakeMetaCurveForm.h"

#include <algorithm>
#include <cmath>

namespace {

struct Remembered {
    float radius = 10.0f;
    float strength = 1.0f;
    float softness = 1.0f;
};

// Only the user-interface thread runs the command and its dialog.
Remembered remembered;

} // namespace

QxMakeMetaCurveForm::QxMakeMetaCurveForm()
    : radius(remembered.radius), strength(remembered.strength), softness(remembered.softness) {
    setSoftness(softness);
}

void QxMakeMetaCurveForm::setSoftness(float value) {
    softness = value;
    // The product is truncated, so 0.999 puts the bar at 99, while softness itself keeps the
    // unclamped value.
    position_ = std::clamp(static_cast<int>(value * 100.0f), 0, 100);
}

void QxMakeMetaCurveForm::scroll(QxScrollAction action, int trackPosition) {
    position_ = scrolledSoftnessPosition(position_, action, trackPosition);
    softness = static_cast<float>(position_) * 0.01f;
}

bool QxMakeMetaCurveForm::accept() {
    if (!std::isfinite(radius) || !std::isfinite(strength) || !(radius >= minimumRadius))
        return false;
    remembered = {radius, strength, softness};
    return true;
}

void QxMakeMetaCurveForm::resetRemembered() {
    remembered = Remembered{};
}
