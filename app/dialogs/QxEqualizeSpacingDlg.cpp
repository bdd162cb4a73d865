#include "app/dialogs/QxEqualizeSpacingDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QxEqualizeSpacingDlg::QxEqualizeSpacingDlg(QxEqualizeSpacingForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("等間隔にする"));
    horizontal_ = new QCheckBox(QStringLiteral("横方向"), this);
    horizontal_->setObjectName(QStringLiteral("1617"));
    horizontal_->setChecked(form_.horizontal);
    vertical_ = new QCheckBox(QStringLiteral("縦方向"), this);
    vertical_->setObjectName(QStringLiteral("1618"));
    vertical_->setChecked(form_.vertical);
    auto* fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("曲面で等間隔にする方向を指定して下さい。"), this));
    fields->addWidget(horizontal_);
    fields->addWidget(vertical_);
    fields->addStretch(1);
    layOutBesideOkCancel(this, fields);
    colorAxisLabels(this);
}

void QxEqualizeSpacingDlg::accept() {
    form_.horizontal = horizontal_->isChecked();
    form_.vertical = vertical_->isChecked();
    QDialog::accept();
}

bool QxEqualizeSpacingDialogRunner::run(QxEqualizeSpacingForm& form) {
    QxEqualizeSpacingDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
