/*
 * Turns entries in an option window and handle drags into amounts for the operation, keeping the
 * shown values apart from the applied ones. apply, zero and profileChanged pass values out through
 * setAmounts, while setValues takes in a drag's result and sends nothing back. The three
 * subclasses differ in which remembered profile they start from and store to.
 */
#include "operations/QxHandleDeformForm.h"

#include <algorithm>
#include <cmath>

namespace {

// Only the user-interface thread runs the operations and their windows.
int rememberedShearProfile = 0;
int rememberedTaperProfile = 0;
int rememberedSqueezeProfile = 0;

// NaN is caught first because std::clamp would hand it back unchanged.
float clampHandleRange(float range) {
    return std::isnan(range) ? 0.0f : std::clamp(range, 0.0f, 1.0f);
}

bool handleValueDiffers(double a, double b) {
    return std::fabs(a - b) > QxHandleDeformForm::tolerance;
}

} // namespace

QxHandleDeformForm::QxHandleDeformForm(int& rememberedProfile)
    : profile(rememberedProfile), rememberedProfile_(rememberedProfile) {}

void QxHandleDeformForm::give(double h, double v) {
    if (setAmounts)
        setAmounts(h, v, range);
}

// Entering 0.3 for horizontal gives 0.3 on the first press, then 0.6 and 0.9 on further presses.
// Changing one value makes all the shown values the new totals and steps. The tolerance absorbs
// the float rounding of the shown fields.
void QxHandleDeformForm::apply() {
    range = clampHandleRange(range);
    if (handleValueDiffers(horizontal, appliedHorizontal_) ||
        handleValueDiffers(vertical, appliedVertical_) || handleValueDiffers(range, appliedRange_)) {
        appliedHorizontal_ = horizontalStep_ = horizontal;
        appliedVertical_ = verticalStep_ = vertical;
        appliedRange_ = range;
    } else {
        appliedHorizontal_ += horizontalStep_;
        appliedVertical_ += verticalStep_;
    }
    horizontal = static_cast<float>(appliedHorizontal_);
    vertical = static_cast<float>(appliedVertical_);
    give(appliedHorizontal_, appliedVertical_);
}

void QxHandleDeformForm::zero() {
    range = clampHandleRange(range);
    horizontal = vertical = 0.0f;
    appliedHorizontal_ = appliedVertical_ = horizontalStep_ = verticalStep_ = 0.0;
    give(0.0, 0.0);
}

void QxHandleDeformForm::profileChanged() {
    range = clampHandleRange(range);
    give(horizontal, vertical);
}

void QxHandleDeformForm::close() {
    if (endOperation)
        endOperation();
}

void QxHandleDeformForm::closeBox() {
    rememberedProfile_ = profile;
    close();
}

// appliedRange_ stays as it was, so after a drag has changed the range, the next apply takes the
// shown values instead of adding a step.
void QxHandleDeformForm::setValues(double horizontalValue, double verticalValue) {
    horizontal = static_cast<float>(horizontalValue);
    vertical = static_cast<float>(verticalValue);
    appliedHorizontal_ = horizontalStep_ = horizontalValue;
    appliedVertical_ = verticalStep_ = verticalValue;
}

QxShearForm::QxShearForm() : QxHandleDeformForm(rememberedShearProfile) {}
void QxShearForm::resetRemembered() { rememberedShearProfile = 0; }

QxTaperForm::QxTaperForm() : QxHandleDeformForm(rememberedTaperProfile) {}
void QxTaperForm::resetRemembered() { rememberedTaperProfile = 0; }

QxSqueezeForm::QxSqueezeForm() : QxHandleDeformForm(rememberedSqueezeProfile) {}
void QxSqueezeForm::resetRemembered() { rememberedSqueezeProfile = 0; }
