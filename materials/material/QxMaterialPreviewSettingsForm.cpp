/*
 * Holds a preview radius and background, passes each change made through its setters to the
 * callback, and remembers the opening values for cancel and for the comparison in accept.
 */
#include "materials/material/QxMaterialPreviewSettingsForm.h"

#include "materials/material/QxMaterialEditorModel.h"

#include <algorithm>
#include <cmath>

// The radius is taken as given and raised to the minimum only by notify or accept. The opening
// background is the clamped one, so clamping alone does not count as a change.
QxMaterialPreviewSettingsForm::QxMaterialPreviewSettingsForm(float radius, int background,
                                                             std::function<void(float, int)> notify)
    : radius_(radius), background_(std::clamp(background, 0, 2)), openedRadius_(radius),
      openedBackground_(background_), notify_(std::move(notify)) {}

void QxMaterialPreviewSettingsForm::notify() {
    if (!(radius_ >= minimumPreviewRadius)) radius_ = minimumPreviewRadius; // NaN too
    if (notify_) notify_(radius_, background_);
}

void QxMaterialPreviewSettingsForm::setDefaultRadius() {
    radius_ = 10.0f;
    notify();
}

// Signs are ignored: sizes 8, -6 and 10 give halves 4, 3 and 5, so the radius becomes 3.
void QxMaterialPreviewSettingsForm::setRadiusFromCursor(const double size[3]) {
    double smallest = std::fabs(size[0]) / 2;
    for (int k = 1; k < 3; ++k) smallest = std::min(smallest, std::fabs(size[k]) / 2);
    radius_ = static_cast<float>(smallest);
    notify();
}

void QxMaterialPreviewSettingsForm::setValues(float radius, int background) {
    radius_ = radius;
    background_ = std::clamp(background, 0, 2);
    notify();
}

// Does not notify, even when it raises the radius.
bool QxMaterialPreviewSettingsForm::accept() {
    if (!(radius_ >= minimumPreviewRadius)) radius_ = minimumPreviewRadius;
    return std::fabs(radius_ - openedRadius_) > 1e-6f || background_ != openedBackground_;
}

void QxMaterialPreviewSettingsForm::cancel() {
    radius_ = openedRadius_;
    background_ = openedBackground_;
    notify();
}
