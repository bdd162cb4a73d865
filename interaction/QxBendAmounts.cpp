/*
 * Decides whether an apply starts a new bend or repeats the last step, and passes the resulting
 * amounts to the operation.
 */
#include "interaction/QxBendAmounts.h"

#include "interaction/QxBendAmountsTarget.h"

#include <algorithm>
#include <cmath>

namespace {

bool differs(float a, float b) {
    return std::fabs(a - b) > QxBendAmounts::tolerance;
}

float clampRange(float range) {
    // NaN would pass through std::clamp unchanged, so it is caught first.
    return std::isnan(range) ? 0.0f : std::clamp(range, 0.0f, 1.0f);
}

} // namespace

void QxBendAmounts::apply(QxBendAmountsTarget& operation) {
    range = clampRange(range);
    if (differs(angle, appliedAngle_) || differs(direction, appliedDirection_) ||
        differs(range, appliedRange_)) {
        appliedAngle_ = angle;
        appliedDirection_ = direction;
        appliedRange_ = range;
        step_ = angle;
    } else {
        // Entering 30 and applying three times gives 30, 60 and 90: the field takes the new total
        // below, so the next call again sees no change.
        appliedAngle_ += step_;
    }
    angle = appliedAngle_;
    operation.setAmounts(appliedAngle_, appliedRange_, appliedDirection_);
}

void QxBendAmounts::zero(QxBendAmountsTarget& operation) {
    range = clampRange(range);
    angle = direction = 0.0f;
    appliedAngle_ = appliedDirection_ = step_ = 0.0f;
    operation.setAmounts(0.0f, range, 0.0f);
}

void QxBendAmounts::setBend(float newAngle, float newDirection) {
    // The next apply without a change adds this angle again.
    angle = appliedAngle_ = step_ = newAngle;
    direction = appliedDirection_ = newDirection;
}
