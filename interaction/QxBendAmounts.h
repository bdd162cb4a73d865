#pragma once
// The state of the bend dialog "曲げる" (IDD 267): the fields (angle,
// direction, range) and what was last applied to the operation. Repeated
// "適用" without a change bends further by the same step.

class QxBendAmountsTarget;

class QxBendAmounts {
public:
    // Amounts differing by at most this count as unchanged.
    static constexpr float tolerance = 5e-05f;

    // "適用": the range is clamped to 0 ... 1. A changed field makes the
    // fields the applied amounts and the angle the step; otherwise the
    // applied angle grows by the step. The angle field shows the applied
    // angle; the operation receives the applied amounts.
    void apply(QxBendAmountsTarget& operation);

    // "0": clamps the range, zeroes angle, direction, applied angle and
    // direction and the step, and gives the operation (0, range, 0).
    void zero(QxBendAmountsTarget& operation);

    // A bend made with the mouse becomes the fields and the applied state.
    void setBend(float angle, float direction);

    float appliedAngle() const { return appliedAngle_; }
    float step() const { return step_; }

    float angle = 0.0f;     // 1010, degrees
    float direction = 0.0f; // 1572
    float range = 1.0f;     // 1407, 0 ... 1

private:
    float appliedAngle_ = 0.0f;
    float appliedDirection_ = 0.0f;
    float appliedRange_ = 1.0f;
    float step_ = 0.0f;
};
