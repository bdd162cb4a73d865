#include "app/dialogs/QxMoveStepDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

QxMoveStepDlg::QxMoveStepDlg(QxMoveStepForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("動く距離の刻み幅"));
    step_ = new Qx3DViewInputEdit(this);
    step_->setObjectName(QStringLiteral("1222"));
    step_->valueKind = QxInputEdit::Real;
    step_->setText(QString::fromStdU16String(formatReal(double(form.step), 9)));
    always_ = new QCheckBox(QStringLiteral("常に移動距離を制限"), this);
    always_->setObjectName(QStringLiteral("2222"));
    always_->setChecked(form.alwaysLimit);
    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("一度に動く距離："), this), 0, 0);
    grid->addWidget(step_, 0, 1);
    grid->addWidget(always_, 1, 0, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 2);
}

void QxMoveStepDlg::accept() {
    QxMoveStepForm typed = form_;
    typed.step = static_cast<float>(parseLeadingReal(step_->text().toStdU16String()));
    typed.alwaysLimit = always_->isChecked();
    std::u16string message;
    if (!typed.accept(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    form_ = typed;
    QDialog::accept();
}
