#include "app/dialogs/QxRotationStepDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QGridLayout>

QxRotationStepDlg::QxRotationStepDlg(QxRotationStepForm& form, QWidget* parent)
    : QDialog(parent), form_(form), rows_(this, QxRotationStepForm::rows()) {
    setWindowTitle(QStringLiteral("回転角度の刻み幅"));
    rows_.field(QxRotationStepForm::angleId)
        ->setText(QString::fromStdU16String(formatReal(double(form.angle), 9)));
    rows_.check(QxRotationStepForm::alwaysId)->setChecked(form.alwaysRestrict);
    layOutAboveOkCancel(this, rows_.layout());
}

void QxRotationStepDlg::accept() {
    QxRotationStepForm typed = form_;
    typed.angle = static_cast<float>(
        parseLeadingReal(rows_.field(QxRotationStepForm::angleId)->text().toStdU16String()));
    typed.alwaysRestrict = rows_.check(QxRotationStepForm::alwaysId)->isChecked();
    std::u16string message;
    if (!typed.accept(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    form_ = typed;
    QDialog::accept();
}

bool QxRotationStepDialogRunner::run(QxRotationStepForm& form) {
    QxRotationStepDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
