/*
 * Turns the typed offset and "適用" presses into target offsets and records what the figures carry.
 * An apply asks for a target, the owner moves the figures, and setApplied then writes the result
 * back into the fields, which is what lets the next press recognise its own total.
 */
#include "operations/QxShellOffsetForm.h"

#include <algorithm>
#include <cmath>

namespace {

bool shellFormDiffers(const QxFloat3& a, const Qx3DPoint& b) {
    return std::fabs(a[0] - b.x) > QxShellOffsetForm::tolerance ||
           std::fabs(a[1] - b.y) > QxShellOffsetForm::tolerance ||
           std::fabs(a[2] - b.z) > QxShellOffsetForm::tolerance;
}

} // namespace

int QxShellOffsetForm::clampedDivisions(long long typed) {
    return static_cast<int>(std::clamp<long long>(typed, minimumDivisions, maximumDivisions));
}

QxFloat3 QxShellOffsetForm::applyTarget(int builtDivisions) {
    // Typing 5 starts a series with total and step 5; pressing again on the shown 5 gives 10, then
    // 15. The tolerance absorbs the rounding of float fields against the double total.
    if (shellFormDiffers(offset, applyTotal) || divisionsInput != builtDivisions) {
        applyTotal = QxFormCoordinates::toPoint(offset);
        applyIncrement = applyTotal;
        return offset;
    }
    applyTotal = applyTotal + applyIncrement;
    return QxFormCoordinates::toFloats(applyTotal);
}

void QxShellOffsetForm::setApplied(const Qx3DPoint& shown, bool keepApplyMemory) {
    applied = shown;
    offset = QxFormCoordinates::toFloats(shown);
    if (!keepApplyMemory) {
        applyTotal = shown;
        applyIncrement = shown;
    }
}

bool QxShellOffsetForm::offsetDiffersFromApplied() const {
    if (normalMode)
        return std::fabs(offset[0] - applied.x) > tolerance;
    return shellFormDiffers(offset, applied);
}

void QxShellOffsetForm::setNormalMode(bool on) {
    if (on == normalMode)
        return;
    // Stored before the callback, which reads the new mode.
    normalMode = on;
    if (normalModeChanged)
        normalModeChanged();
}

bool& QxGiveThicknessForm::keptNormalMode() {
    static bool kept = false;
    return kept;
}

bool& QxPushPartForm::keptNormalMode() {
    static bool kept = false;
    return kept;
}
