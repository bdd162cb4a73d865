/*
 * Keeps the numbers behind the move window: the typed value, the movement the figures now carry,
 * and the last applied value with its step. The handler asks applyTarget where to go, moves the
 * border and reports back through setCurrent. The fields then show the real position.
 */
#include "operations/QxExtendEdgesForms.h"

#include <algorithm>
#include <cmath>

namespace {

bool extendEdgesDiffers(const QxFloat3& a, const Qx3DPoint& b) {
    return std::fabs(a[0] - b.x) > QxExtendEdgesForm::tolerance ||
           std::fabs(a[1] - b.y) > QxExtendEdgesForm::tolerance ||
           std::fabs(a[2] - b.z) > QxExtendEdgesForm::tolerance;
}

} // namespace

bool& QxExtendEdgesForm::keptDistanceMode() {
    static bool kept = false;
    return kept;
}

int QxExtendEdgesForm::clampedDivisions(long long typed) {
    // Clamped while still long long, so 5000000000 gives 10000 instead of wrapping in the
    // narrowing.
    return static_cast<int>(std::clamp<long long>(typed, 0, maximumDivisions));
}

void QxExtendEdgesForm::reset() {
    current = lastApplied = step = Qx3DPoint(0, 0, 0);
    typed = {0.0f, 0.0f, 0.0f};
    divisions = 1;
    modified = false;
}

QxFloat3 QxExtendEdgesForm::applyTarget(int builtDivisions) {
    if (extendEdgesDiffers(typed, lastApplied) || std::max(divisions, 1) != builtDivisions) {
        lastApplied = step = QxFormCoordinates::toPoint(typed);
        return typed;
    }
    // Typing 10 and applying gives 10 with step 10; applying again unchanged gives 20, then 30.
    lastApplied = lastApplied + step;
    return QxFormCoordinates::toFloats(lastApplied);
}

void QxExtendEdgesForm::setCurrent(const Qx3DPoint& shown, bool keepApplyMemory) {
    current = shown;
    typed = QxFormCoordinates::toFloats(shown);
    if (!keepApplyMemory)
        lastApplied = step = shown;
}

bool QxExtendEdgesForm::typedDiffersFromCurrent() const {
    if (distanceMode)
        return std::fabs(typed[0] - current.x) > tolerance;
    return extendEdgesDiffers(typed, current);
}

void QxExtendEdgesForm::setDistanceMode(bool on) {
    if (on == distanceMode)
        return;
    // Set before the callback, which therefore sees the new mode.
    distanceMode = on;
    if (distanceModeChanged)
        distanceModeChanged();
}
