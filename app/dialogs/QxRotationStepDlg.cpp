/*
 * Edits the rotation step in a modal dialog: the constructor fills the controls from the form,
 * accept() reads them back, and the runner wraps both in one call that returns true only when the
 * dialog was accepted.
 */
#include "app/dialogs/QxRotationStepDlg.h"

#include "app/dialogs/QxStepDialogParts.h"

#include <QCheckBox>
#include <QGridLayout>

QxRotationStepDlg::QxRotationStepDlg(QxRotationStepForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("回転角度の刻み幅"), parent) {
    showStepField(*rows_.field(QxRotationStepForm::angleId), form.angle);
    rows_.check(QxRotationStepForm::alwaysId)->setChecked(form.alwaysRestrict);
    layOutAboveOkCancel(this, rows_.layout());
}

void QxRotationStepDlg::accept() {
    // The typed values go into a copy, which is handed to takeTypedForm beside the form itself;
    // the dialog stays open when that returns false.
    QxRotationStepForm typed = form_;
    typed.angle = readStepField(*rows_.field(QxRotationStepForm::angleId));
    typed.alwaysRestrict = rows_.check(QxRotationStepForm::alwaysId)->isChecked();
    if (takeTypedForm(this, form_, typed))
        QDialog::accept();
}

bool QxRotationStepDialogRunner::run(QxRotationStepForm& form) {
    QxRotationStepDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
