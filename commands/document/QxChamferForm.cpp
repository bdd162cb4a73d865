/*
 * Keeps the last confirmed chamfer length in one file-level variable: a new form copies it, and
 * accept() alone writes an edited value back, so a cancelled edit is forgotten.
 */
#include "commands/document/QxChamferForm.h"

namespace {

float rememberedChamferLength = 5.0f;

} // namespace

QxChamferForm::QxChamferForm() : length(rememberedChamferLength) {}

bool QxChamferForm::accept() {
    rememberedChamferLength = length;
    return true;
}

void QxChamferForm::resetRemembered() {
    rememberedChamferLength = 5.0f;
}

QxFormRows QxChamferForm::rows() {
    return {QxFormRow::edit(QxFormRowKind::NonNegativeReal, lengthId, u"面取りの長さ：")};
}
