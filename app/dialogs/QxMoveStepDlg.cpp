/*
 * Edits the movement step and its limit flag on a copy of the form, so a refused entry does not
 * leave half-typed values in the caller's form.
 */
#include "app/dialogs/QxMoveStepDlg.h"

#include "app/dialogs/QxStepDialogParts.h"

#include <QCheckBox>
#include <QGridLayout>

QxMoveStepDlg::QxMoveStepDlg(QxMoveStepForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("動く距離の刻み幅"), parent) {
    showStepField(*rows_.field(QxMoveStepForm::stepId), form.step);
    rows_.check(QxMoveStepForm::alwaysId)->setChecked(form.alwaysLimit);
    layOutAboveOkCancel(this, rows_.layout());
}

void QxMoveStepDlg::accept() {
    // Starting from form_ keeps any member that has no control here.
    QxMoveStepForm typed = form_;
    typed.step = readStepField(*rows_.field(QxMoveStepForm::stepId));
    typed.alwaysLimit = rows_.check(QxMoveStepForm::alwaysId)->isChecked();
    if (takeTypedForm(this, form_, typed))
        QDialog::accept();
}
