/*
 * Holds the distance or angle field and works out each new total for "適用"; the geometry is left to
 * the callbacks.
 */
#include "operations/QxExtendLineForm.h"

#include <cmath>

int& QxExtendLineForm::keptMode() {
    static int mode = dragMode;
    return mode;
}

QxExtendLineForm::QxExtendLineForm() : mode(keptMode()) {}

void QxExtendLineForm::setValue(double v) {
    value = static_cast<float>(v);
    lastTotal = v;
    step = v;
}

void QxExtendLineForm::pressApply() {
    // The float field needs a tolerance: typing 3 and pressing three times gives 3, 6, 9.
    if (std::abs(lastTotal - value) > 5e-5) {
        lastTotal = value;
        step = value;
    } else {
        lastTotal += step;
    }
    value = static_cast<float>(lastTotal);
    if (apply)
        apply();
}

void QxExtendLineForm::pressClose() {
    if (endOperation)
        endOperation();
}

void QxExtendLineForm::setMode(int newMode) {
    mode = newMode;
    if (modeChanged)
        modeChanged();
}

void QxExtendLineForm::windowClosed() { keptMode() = mode; }
