#include "app/dialogs/QxRotationStepDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

QxRotationStepDlg::QxRotationStepDlg(QxRotationStepForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("回転角度の刻み幅"));
    angle_ = new Qx3DViewInputEdit(this);
    angle_->setObjectName(QString::number(QxRotationStepForm::angleId));
    angle_->valueKind = QxInputEdit::Real;
    angle_->setText(QString::fromStdU16String(formatReal(double(form.angle), 9)));
    always_ = new QCheckBox(QStringLiteral("常に回転角度を制限"), this);
    always_->setObjectName(QString::number(QxRotationStepForm::alwaysId));
    always_->setChecked(form.alwaysRestrict);
    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("一度に回転する角度："), this), 0, 0);
    grid->addWidget(angle_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("度"), this), 0, 2);
    grid->addWidget(always_, 1, 0, 1, 3);
    grid->addWidget(buttons, 2, 0, 1, 3);
}

void QxRotationStepDlg::accept() {
    QxRotationStepForm typed = form_;
    typed.angle = static_cast<float>(parseLeadingReal(angle_->text().toStdU16String()));
    typed.alwaysRestrict = always_->isChecked();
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
