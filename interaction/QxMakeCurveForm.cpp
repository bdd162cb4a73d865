#include "interaction/QxMakeCurveForm.h"

namespace {

// Only the user-interface thread runs the command and its dialog.
int rememberedKind = 0;

} // namespace

QxMakeCurveForm::QxMakeCurveForm() : kind(rememberedKind) {}

std::u16string QxMakeCurveForm::accept() {
    if (kind == withinToleranceKind && !(tolerance >= 1e-6f))
        return u"誤差は、0より大きな値を指定して下さい。";
    rememberedKind = kind;
    return {};
}

void QxMakeCurveForm::resetRemembered() {
    rememberedKind = 0;
}
