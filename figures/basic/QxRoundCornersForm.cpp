/*
 * Checks the radius and division count for rounded corners and keeps the last accepted pair in a
 * variable shared by all forms, from which the next form starts. A refused input leaves that pair
 * as it was.
 */
#include "figures/basic/QxRoundCornersForm.h"

#include <algorithm>

namespace {

struct Remembered {
    float radius = 5.0f;
    unsigned divisions = 10;
};

Remembered remembered;

} // namespace

QxRoundCornersForm::QxRoundCornersForm()
    : radius(remembered.radius), divisions(remembered.divisions) {}

bool QxRoundCornersForm::accept(std::u16string& message) {
    if (divisions == 0) {
        message = u"コーナーの分割数は、0より大きな値を指定してください。";
        return false;
    }
    // More divisions would ask for more pieces than memory holds.
    divisions = std::min(divisions, maximumDivisions);
    // Written as a negated comparison so that NaN is refused too; radius <= 1e-6f would let it
    // pass.
    if (!(radius > 1e-6f)) {
        message = u"コーナーの半径は、0より大きな値を指定してください。";
        return false;
    }
    remembered = {radius, divisions};
    return true;
}

void QxRoundCornersForm::resetRemembered() {
    remembered = {};
}

QxFormRows QxRoundCornersForm::rows() {
    return {QxFormRow::edit(QxFormRowKind::NonNegativeReal, radiusId, u"丸みの半径："),
            QxFormRow::edit(QxFormRowKind::NonNegativeInteger, divisionsId, u"分割数：")
                .atMost(maximumDivisions)};
}
