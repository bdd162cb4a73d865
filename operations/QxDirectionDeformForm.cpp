/*
 * Holds the value logic of the shrink and twist windows: buttons and drags change the shown,
 * applied and step values, and setAmounts carries range and amount to the operation. Each window
 * type has its own remembered profile, which the form reads at construction and writes through a
 * reference.
 */
#include "operations/QxDirectionDeformForm.h"

#include <algorithm>
#include <cmath>

namespace {

// Only the user-interface thread runs the operations and their windows.
int rememberedShrinkProfile = 0;
int rememberedTwistProfile = 0;

float clampDirectionRange(float range) {
    // std::clamp would return NaN unchanged, so NaN becomes 0 first.
    return std::isnan(range) ? 0.0f : std::clamp(range, 0.0f, 1.0f);
}

bool directionValueDiffers(double a, double b) {
    return std::fabs(a - b) > QxDirectionDeformForm::tolerance;
}

} // namespace

QxDirectionDeformForm::QxDirectionDeformForm(int& rememberedProfile)
    : profile(rememberedProfile), rememberedProfile_(rememberedProfile) {}

void QxDirectionDeformForm::give(double amountToGive) {
    if (setAmounts)
        setAmounts(range, amountToGive);
}

void QxDirectionDeformForm::apply() {
    range = clampDirectionRange(range);
    // With 10 typed into a fresh form, the first press applies 10 and makes it the step; further
    // presses without an edit give 20, then 30.
    if (directionValueDiffers(amount, appliedAmount_) || directionValueDiffers(range, appliedRange_)) {
        appliedAmount_ = amount;
        appliedRange_ = range;
        step_ = amount;
    } else {
        appliedAmount_ += step_;
    }
    amount = static_cast<float>(appliedAmount_);
    give(appliedAmount_);
}

void QxDirectionDeformForm::zero() {
    range = clampDirectionRange(range);
    amount = 0.0f;
    appliedAmount_ = step_ = 0.0;
    give(0.0);
}

void QxDirectionDeformForm::profileChanged() {
    range = clampDirectionRange(range);
    give(amount);
}

void QxDirectionDeformForm::close() {
    if (endOperation)
        endOperation();
}

void QxDirectionDeformForm::closeBox() {
    // Stored before close(), because ending the operation may destroy the handler that holds this
    // form.
    rememberedProfile_ = profile;
    close();
}

void QxDirectionDeformForm::setDraggedAmount(double value) {
    amount = static_cast<float>(value);
    appliedAmount_ = step_ = value;
}

QxShrinkForm::QxShrinkForm() : QxDirectionDeformForm(rememberedShrinkProfile) {}
void QxShrinkForm::resetRemembered() { rememberedShrinkProfile = 0; }

QxTwistForm::QxTwistForm() : QxDirectionDeformForm(rememberedTwistProfile) {}
void QxTwistForm::resetRemembered() { rememberedTwistProfile = 0; }
