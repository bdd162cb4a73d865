/*
 * Shows the distance of a curve chamfer form in one row beside OK and Cancel, and stays open when
 * the form refuses the value.
 */
#include "app/dialogs/QxChamferCurveDlg.h"

#include "app/dialogs/QxFormAccept.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxChamferCurveDlg::QxChamferCurveDlg(QxChamferCurveForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("曲線/曲面の面取り"), parent, 401) {
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showReal(QxChamferCurveForm::distanceId, form_.distance);
}

void QxChamferCurveDlg::accept() {
    form_.distance = rows_.readReal(QxChamferCurveForm::distanceId);
    if (formAcceptsOrTells(this, form_))
        QDialog::accept();
}

// QDialog's own accept and reject both end here, so after OK the field is read a second time.
void QxChamferCurveDlg::done(int result) {
    // Whichever button closes the dialog, its distance is offered next time.
    form_.distance = rows_.readReal(QxChamferCurveForm::distanceId);
    form_.close();
    QDialog::done(result);
}
