#include "app/dialogs/QxMoveStepDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QGridLayout>

QxMoveStepDlg::QxMoveStepDlg(QxMoveStepForm& form, QWidget* parent)
    : QDialog(parent), form_(form), rows_(this, QxMoveStepForm::rows()) {
    setWindowTitle(QStringLiteral("動く距離の刻み幅"));
    rows_.field(QxMoveStepForm::stepId)
        ->setText(QString::fromStdU16String(formatReal(double(form.step), 9)));
    rows_.check(QxMoveStepForm::alwaysId)->setChecked(form.alwaysLimit);
    layOutAboveOkCancel(this, rows_.layout());
}

void QxMoveStepDlg::accept() {
    QxMoveStepForm typed = form_;
    typed.step = static_cast<float>(
        parseLeadingReal(rows_.field(QxMoveStepForm::stepId)->text().toStdU16String()));
    typed.alwaysLimit = rows_.check(QxMoveStepForm::alwaysId)->isChecked();
    std::u16string message;
    if (!typed.accept(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    form_ = typed;
    QDialog::accept();
}
