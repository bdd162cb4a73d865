#include "figures/curves/QxRoundCurveSurfaceForm.h"

namespace {

float rememberedDistance = 1.0f;

} // namespace

QxRoundCurveSurfaceForm::QxRoundCurveSurfaceForm() : distance(rememberedDistance) {}

bool QxRoundCurveSurfaceForm::accept(std::u16string& message) {
    if (!(distance > 0.0f)) {
        message = u"半径には、0より大きな値を指定して下さい。";
        return false;
    }
    rememberedDistance = distance;
    return true;
}

void QxRoundCurveSurfaceForm::resetRemembered() {
    rememberedDistance = 1.0f;
}
