/*
 * Carries the chamfer distance from one opening to the next in a file-wide variable that the
 * constructor reads and close writes.
 */
#include "figures/curves/QxChamferCurveForm.h"

namespace {

// Only the user-interface thread runs the commands and their dialogs.
float rememberedChamferDistance = 1.0f;

} // namespace

QxChamferCurveForm::QxChamferCurveForm() : distance(rememberedChamferDistance) {}

bool QxChamferCurveForm::accept(std::u16string& message) {
    // Negated so that NaN is refused too, which a plain test for <= 0 would let through.
    if (!(distance > 0.0f)) {
        message = u"距離は、0より大きな値を指定して下さい。";
        return false;
    }
    return true;
}

void QxChamferCurveForm::close() {
    rememberedChamferDistance = distance;
}

void QxChamferCurveForm::resetRemembered() {
    rememberedChamferDistance = 1.0f;
}

QxFormRows QxChamferCurveForm::rows() {
    return {QxFormRow::edit(QxFormRowKind::NonNegativeReal, distanceId, u"距離：")};
}
