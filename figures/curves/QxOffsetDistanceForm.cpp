/*
 * Keeps the last confirmed offset distance in one variable shared by all instances: the
 * constructor reads it and accept writes it, so a form dropped without accept leaves it unchanged.
 */
#include "figures/curves/QxOffsetDistanceForm.h"

#include <utility>

namespace {

// Only the user-interface thread runs the commands and their dialogs.
float rememberedDistance = 0.0f;

} // namespace

QxOffsetDistanceForm::QxOffsetDistanceForm(std::u16string caption)
    : caption(std::move(caption)), distance(rememberedDistance) {}

bool QxOffsetDistanceForm::accept() {
    rememberedDistance = distance;
    return true;
}

void QxOffsetDistanceForm::resetRemembered() {
    rememberedDistance = 0.0f;
}

QxFormRows QxOffsetDistanceForm::rows() {
    return {QxFormRow::edit(QxFormRowKind::Real, distanceId, u"オフセット量：")};
}
