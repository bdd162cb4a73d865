#include "app/dialogs/QxExtendLineDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QxExtendLineDlg::QxExtendLineDlg(QxExtendLineForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("線の延長"), form, parent),
      rows_(this, QxExtendLineForm::rows()) {
    using F = QxExtendLineForm;
    setObjectName(QString::number(F::dialogId));
    label_ = findChild<QLabel*>(QString::number(F::labelId));
    setLayout(rows_.layout());
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Qx3DViewInputEdit* value = rows_.field(F::valueId);
    connect(value, &QLineEdit::textEdited, this, [this, value] {
        if (form_ != nullptr)
            form_->value = readRealField(*value);
    });
    connect(rows_.button(F::applyId), &QPushButton::clicked, this, [this, value] {
        if (form_ == nullptr)
            return;
        form_->value = readRealField(*value);
        form_->pressApply();
        showFormValues();
    });
    for (int mode : {F::dragModeId, F::faceModeId})
        connect(rows_.radio(mode), &QRadioButton::clicked, this, [this] {
            if (form_ != nullptr)
                form_->setMode(rows_.radio(F::faceModeId)->isChecked() ? F::faceMode : F::dragMode);
        });
    connect(rows_.button(2), &QPushButton::clicked, this, [this] { reject(); });
    showFormValues();
}

void QxExtendLineDlg::showFormValues() {
    using F = QxExtendLineForm;
    if (form_ == nullptr)
        return;
    label_->setText(QString::fromStdU16String(form_->labelText()));
    Qx3DViewInputEdit* value = rows_.field(F::valueId);
    showRealField(*value, form_->value);
    value->setEnabled(form_->valueEnabled);
    rows_.button(F::applyId)->setEnabled(form_->valueEnabled);
    rows_.radio(F::dragModeId)->setChecked(form_->mode == F::dragMode);
    rows_.radio(F::faceModeId)->setChecked(form_->mode == F::faceMode);
}

void QxExtendLineDlg::reject() {
    if (form_ != nullptr)
        form_->pressClose();
}

std::unique_ptr<QxOptionWindow> openExtendLineDlg(QxExtendLineForm& form, QWidget* parent) {
    return showAtFormPlace<QxExtendLineDlg>(form, parent);
}
