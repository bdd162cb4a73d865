#include "interaction/QxMakePolylineFromCurveForm.h"

namespace {

// Only the user-interface thread runs the command and its dialog.
int rememberedDivisions = 20;

} // namespace

QxMakePolylineFromCurveForm::QxMakePolylineFromCurveForm() : divisions(rememberedDivisions) {}

void QxMakePolylineFromCurveForm::accept() {
    rememberedDivisions = divisions;
}

void QxMakePolylineFromCurveForm::resetRemembered() {
    rememberedDivisions = 20;
}
