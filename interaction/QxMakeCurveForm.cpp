/*
 * Checks the curve options on OK and carries the chosen kind, but not the tolerance, from one form
 * to the next through a file-level variable.
 */
#include "interaction/QxMakeCurveForm.h"

namespace {

// Only the user-interface thread runs the command and its dialog.
int rememberedKind = 0;

} // namespace

QxMakeCurveForm::QxMakeCurveForm() : kind(rememberedKind) {}

std::u16string QxMakeCurveForm::accept() {
    // Written as a negated comparison so that a NaN tolerance is refused too; the other kinds skip
    // the check.
    if (kind == withinToleranceKind && !(tolerance >= 1e-6f))
        return u"誤差は、0より大きな値を指定して下さい。";
    rememberedKind = kind;
    return {};
}

void QxMakeCurveForm::resetRemembered() {
    rememberedKind = 0;
}

QxFormRows QxMakeCurveForm::rows() {
    return {QxFormRow::radios(0, u"",
                              {{kindsId, u"頂点を制御点とする曲線"},
                               {1505, u"頂点を通る曲線"},
                               {1507, u"形を変えずに曲線を作成"},
                               {1738, u"指定誤差内で作成"}}),
            QxFormRow::edit(QxFormRowKind::NonNegativeReal, toleranceId, u"誤差：").indented(20)};
}
