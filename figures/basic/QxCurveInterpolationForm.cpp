/*
 * The constructor copies the last accepted values out of one file-wide record and accept() writes
 * them back, so a form that is never accepted leaves them alone.
 */
#include "figures/basic/QxCurveInterpolationForm.h"

namespace {

struct Remembered {
    int mode = 0;
    unsigned count = 20;
    float parameter = 1.0f;
};

Remembered remembered;

} // namespace

QxCurveInterpolationForm::QxCurveInterpolationForm()
    : mode(remembered.mode), count(remembered.count), parameter(remembered.parameter) {}

bool QxCurveInterpolationForm::accept(std::u16string& message) {
    // The negated comparison also refuses a NaN parameter.
    if (mode == 1 && !(parameter >= 5e-05f)) {
        message = u"分割パラメータは、0より大きな値を指定して下さい。";
        return false;
    }
    remembered = {mode, count, parameter};
    return true;
}

void QxCurveInterpolationForm::resetRemembered() {
    remembered = {};
}
