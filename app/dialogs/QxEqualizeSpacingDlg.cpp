/*
 * Copies the form's two direction flags into check boxes when the dialog is built and back on OK;
 * Cancel leaves the form as it was.
 */
#include "app/dialogs/QxEqualizeSpacingDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>

QxEqualizeSpacingDlg::QxEqualizeSpacingDlg(QxEqualizeSpacingForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("等間隔にする"), parent) {
    rows_.check(QxEqualizeSpacingForm::horizontalId)->setChecked(form_.horizontal);
    rows_.check(QxEqualizeSpacingForm::verticalId)->setChecked(form_.vertical);
    layOutBesideOkCancel(this, rows_.layout());
    colorAxisLabels(this);
}

// The form is written before the base call ends the dialog, so whoever started it finds the new
// flags on return.
void QxEqualizeSpacingDlg::accept() {
    form_.horizontal = rows_.check(QxEqualizeSpacingForm::horizontalId)->isChecked();
    form_.vertical = rows_.check(QxEqualizeSpacingForm::verticalId)->isChecked();
    QDialog::accept();
}
