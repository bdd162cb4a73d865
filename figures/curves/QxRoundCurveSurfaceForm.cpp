/*
 * Seeds each new form with the last accepted rounding distance, which accept updates after its
 * range check.
 */
#include "figures/curves/QxRoundCurveSurfaceForm.h"

namespace {

float roundCurveSurfaceFormRememberedDistance = 1.0f;

} // namespace

QxRoundCurveSurfaceForm::QxRoundCurveSurfaceForm() : distance(roundCurveSurfaceFormRememberedDistance) {}

bool QxRoundCurveSurfaceForm::accept(std::u16string& message) {
    // Negated so that NaN, for which the comparison is false, is refused along with zero and
    // negative values.
    if (!(distance > 0.0f)) {
        message = u"半径には、0より大きな値を指定して下さい。";
        return false;
    }
    roundCurveSurfaceFormRememberedDistance = distance;
    return true;
}

void QxRoundCurveSurfaceForm::resetRemembered() {
    roundCurveSurfaceFormRememberedDistance = 1.0f;
}

QxFormRows QxRoundCurveSurfaceForm::rows() {
    return {QxFormRow::edit(QxFormRowKind::NonNegativeReal, distanceId, u"距離：")};
}
