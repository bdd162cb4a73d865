#pragma once
// The option windows of the shrink/stretch ("縮める/伸ばす", IDD 271) and the
// twist ("ねじる", IDD 266), without their controls: one amount (the shrink
// amount, or the twist angle in degrees), the profile ("直線", "2次関数",
// "スプライン") and the range (0 ... 1). Each remembers its profile for the
// program's run, stored only when the window is closed by its close box.

#include "interaction/QxFormCoordinates.h" // QxOptionWindowPlace

#include <functional>

class QxDirectionDeformForm {
public:
    // Values differing by at most this count as unchanged.
    static constexpr double tolerance = 5e-05;

    virtual ~QxDirectionDeformForm() = default;

    // "適用": the range is clamped to 0 ... 1. A shown value that differs
    // from its applied one makes the shown values the applied ones and the
    // amount the step; otherwise the applied amount grows by the step. The
    // operation gets (range, amount).
    void apply();
    // "0": amount, applied amount and step 0; the operation gets (range, 0).
    void zero();
    // A new profile: the shown values again, the range clamped.
    void profileChanged();
    // "閉じる", Enter, Esc: the operation ends.
    void close();
    // The title bar's close box: the profile is remembered, then close().
    void closeBox();

    // A drag of the amount: shown, applied and step at once.
    void setDraggedAmount(double value);

    double appliedAmount() const { return appliedAmount_; }
    double appliedRange() const { return appliedRange_; }
    double step() const { return step_; }

    float amount = 0.0f; // 1379 (shrink) or 1010 (twist)
    float range = 1.0f;  // 1407
    int profile = 0;     // 1335

    QxOptionWindowPlace windowPlace;
    std::function<void(double range, double amount)> setAmounts;
    std::function<void()> endOperation;
    // Reads the window's controls into the fields (set by the window).
    std::function<void()> readFields;

protected:
    explicit QxDirectionDeformForm(int& rememberedProfile);

private:
    void give(double amountToGive);

    int& rememberedProfile_;
    double appliedAmount_ = 0.0;
    double appliedRange_ = 1.0;
    double step_ = 0.0;
};

// "縮める/伸ばす": the amount is a fraction of the range's length.
class QxShrinkForm final : public QxDirectionDeformForm {
public:
    QxShrinkForm();
    static void resetRemembered();
};

// "ねじる": the amount is the twist angle in degrees.
class QxTwistForm final : public QxDirectionDeformForm {
public:
    QxTwistForm();
    static void resetRemembered();
};
