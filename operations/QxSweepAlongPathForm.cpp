/*
 * Passes the dialog's values to the sweep callback and carries the two check boxes to the next
 * window through a static value shared by all instances.
 */
#include "operations/QxSweepAlongPathForm.h"

QxSweepAlongPathForm::Kept& QxSweepAlongPathForm::kept() {
    static Kept values;
    return values;
}

QxSweepAlongPathForm::QxSweepAlongPathForm() {
    values.alignCentre = kept().alignCentre;
    values.endFaces = kept().endFaces;
}

QxFormRows QxSweepAlongPathForm::rows() {
    return {QxFormRow::note(u"経路となる線分、ポリライン、曲線、円弧図形を\n選んでください。"),
            QxFormRow::check(alignCentreId, u"中心を合わせる"),
            QxFormRow::check(endFacesId, u"両端に面を作成"),
            QxFormRow::edit(QxFormRowKind::Real, twistId, u"回転：").withUnit(u"度"),
            QxFormRow::edit(QxFormRowKind::Real, scaleId, u"拡大：").withUnit(u"倍")};
}

// A missing sweep callback counts as a failure as well. After a failure endOperation is not
// called, so the user can select a path and press OK again.
bool QxSweepAlongPathForm::pressOk(std::u16string& message) {
    if (!sweep || !sweep(values)) {
        message = u"挿引する経路となる線分、ポリライン、曲線を指定して下さい。";
        return false;
    }
    if (endOperation)
        endOperation();
    return true;
}

void QxSweepAlongPathForm::pressCancel() {
    if (endOperation)
        endOperation();
}

void QxSweepAlongPathForm::windowClosing() {
    kept().alignCentre = values.alignCentre;
    kept().endFaces = values.endFaces;
}
