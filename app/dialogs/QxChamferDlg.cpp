/*
 * Shows a chamfer form's length and closes on OK only when the form accepts it.
 */
#include "app/dialogs/QxChamferDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxChamferDlg::QxChamferDlg(QxChamferForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("面取り"), parent, 269) {
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showReal(QxChamferForm::lengthId, form_.length);
}

void QxChamferDlg::accept() {
    // Stored first, because the form judges its own field and not the text.
    form_.length = rows_.readReal(QxChamferForm::lengthId);
    if (form_.accept())
        QDialog::accept();
}
