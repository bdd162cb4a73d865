#pragma once
// The option windows of the shear ("せん断", IDD 270), the taper ("先細り",
// IDD 268) and the squeeze ("絞る", IDD 292), without their controls: the
// horizontal (1389 "横：") and vertical (1390 "縦：") amounts, the profile
// (1335) and the range (1407, 0 ... 1). Each remembers its profile for the
// program's run, stored only when the window is closed by its close box.

#include "interaction/QxFormCoordinates.h" // QxOptionWindowPlace

#include <functional>

class QxHandleDeformForm {
public:
    static constexpr double tolerance = 5e-05;

    virtual ~QxHandleDeformForm() = default;

    // "適用": the range is clamped to 0 ... 1. When a shown value differs
    // from its applied one the shown values become the applied ones and the
    // amounts the steps; otherwise the steps are added once more. The
    // operation gets (horizontal, vertical, range).
    void apply();
    // "0": both amounts, their applied values and steps 0 (the applied range
    // stays); the operation gets (0, 0, range).
    void zero();
    // A new profile: the shown values again, the range clamped.
    void profileChanged();
    void close();
    // The title bar's close box: the profile is remembered, then close().
    void closeBox();

    // A drag of the handle: both amounts shown, applied and steps at once.
    void setValues(double horizontalValue, double verticalValue);

    double appliedHorizontal() const { return appliedHorizontal_; }
    double appliedVertical() const { return appliedVertical_; }

    float horizontal = 0.0f; // 1389
    float vertical = 0.0f;   // 1390
    float range = 1.0f;      // 1407
    int profile = 0;         // 1335

    QxOptionWindowPlace windowPlace;
    std::function<void(double horizontal, double vertical, double range)> setAmounts;
    std::function<void()> endOperation;
    // Reads the window's controls into the fields (set by the window).
    std::function<void()> readFields;

protected:
    explicit QxHandleDeformForm(int& rememberedProfile);

private:
    void give(double h, double v);

    int& rememberedProfile_;
    double appliedHorizontal_ = 0.0;
    double appliedVertical_ = 0.0;
    double appliedRange_ = 1.0;
    double horizontalStep_ = 0.0;
    double verticalStep_ = 0.0;
};

// "せん断": profiles "直線", "2次関数", "スプライン".
class QxShearForm final : public QxHandleDeformForm {
public:
    QxShearForm();
    static void resetRemembered();
};

// "先細り": profiles "直線", "2次関数（凸）", "2次関数（凹）", "スプライン".
class QxTaperForm final : public QxHandleDeformForm {
public:
    QxTaperForm();
    static void resetRemembered();
};

// "絞る": the taper's profiles.
class QxSqueezeForm final : public QxHandleDeformForm {
public:
    QxSqueezeForm();
    static void resetRemembered();
};
