/*
 * Limits the division count on OK and keeps it for the next form, whose constructor starts from
 * it.
 */
#include "interaction/QxMakePolylineFromCurveForm.h"

#include <algorithm>

namespace {

// Only the user-interface thread runs the command and its dialog.
int rememberedDivisions = 20;

} // namespace

QxMakePolylineFromCurveForm::QxMakePolylineFromCurveForm() : divisions(rememberedDivisions) {}

void QxMakePolylineFromCurveForm::accept() {
    // Clamped before it is stored, so 0 is kept as 1 and 5000 as 1000.
    divisions = std::clamp(divisions, minimumDivisions, maximumDivisions);
    rememberedDivisions = divisions;
}

void QxMakePolylineFromCurveForm::resetRemembered() {
    rememberedDivisions = 20;
}

QxFormRows QxMakePolylineFromCurveForm::rows() {
    return {QxFormRow::edit(QxFormRowKind::NonNegativeInteger, divisionsId, u"一区間の分割数：")
                .within(minimumDivisions, maximumDivisions)};
}
