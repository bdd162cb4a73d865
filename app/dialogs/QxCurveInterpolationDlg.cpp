#include "app/dialogs/QxCurveInterpolationDlg.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <string>

QxCurveInterpolationDlg::QxCurveInterpolationDlg(QxCurveInterpolationForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("曲線で補間"));
    byCount_ = new QRadioButton(QStringLiteral("分割数を指定"), this);
    byCount_->setObjectName(QStringLiteral("1300"));
    byParameter_ = new QRadioButton(QStringLiteral("パラメータで分割"), this);
    byParameter_->setObjectName(QStringLiteral("1301"));
    count_ = makeRealField(this, 1177, QxInputEdit::NonNegativeInteger);
    parameter_ = makeRealField(this, 1302, QxInputEdit::NonNegativeReal);
    connect(byCount_, &QRadioButton::clicked, this, [this] {
        form_.mode = 0;
        updateEnabling();
    });
    connect(byParameter_, &QRadioButton::clicked, this, [this] {
        form_.mode = 1;
        updateEnabling();
    });

    auto* grid = new QGridLayout;
    grid->addWidget(byCount_, 0, 0, 1, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("曲線の分割数：")), 1, 0);
    grid->addWidget(count_, 1, 1);
    grid->addWidget(byParameter_, 2, 0, 1, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("分割パラメータ：")), 3, 0);
    grid->addWidget(parameter_, 3, 1);
    layOutBesideOkCancel(this, grid);

    (form_.mode == 1 ? byParameter_ : byCount_)->setChecked(true);
    showCountField(*count_, int(form_.count));
    showRealField(*parameter_, form_.parameter);
    updateEnabling();
    colorAxisLabels(this);
}

void QxCurveInterpolationDlg::updateEnabling() {
    count_->setEnabled(form_.mode != 1);
    parameter_->setEnabled(form_.mode == 1);
}

void QxCurveInterpolationDlg::accept() {
    form_.mode = byParameter_->isChecked() ? 1 : 0;
    // The count's range is checked in either mode, before the form's check.
    const int count = readCountField(*count_);
    if (count < int(QxCurveInterpolationForm::minimumCount) ||
        count > int(QxCurveInterpolationForm::maximumCount)) {
        showDialogMessage(this, rangeMessage(QxCurveInterpolationForm::minimumCount,
                                             QxCurveInterpolationForm::maximumCount));
        count_->setFocus();
        return;
    }
    form_.count = static_cast<unsigned>(count);
    form_.parameter = readRealField(*parameter_);
    if (formAcceptsOrTells(this, form_))
        QDialog::accept();
}
