#include "app/dialogs/QxExtendLineDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QxExtendLineDlg::QxExtendLineDlg(QxExtendLineForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("線の延長"), form, parent) {
    setObjectName(QString::number(QxExtendLineForm::dialogId));
    label_ = new QLabel(QStringLiteral("距離："), this);
    label_->setObjectName(QString::number(QxExtendLineForm::labelId));
    value_ = makeRealField(this, QxExtendLineForm::valueId, QxInputEdit::Real);
    apply_ = makeButton(QStringLiteral("適用"), QxExtendLineForm::applyId);
    dragMode_ = new QRadioButton(QStringLiteral("ドラッグ"), this);
    dragMode_->setObjectName(QString::number(QxExtendLineForm::dragModeId));
    faceMode_ = new QRadioButton(QStringLiteral("延長先の面を指定"), this);
    faceMode_->setObjectName(QString::number(QxExtendLineForm::faceModeId));
    QPushButton* close = makeButton(QStringLiteral("閉じる"), 2);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label_, 0, 0);
    layout->addWidget(value_, 0, 1);
    layout->addWidget(apply_, 0, 2);
    layout->addWidget(dragMode_, 1, 0, 1, 2);
    layout->addWidget(faceMode_, 2, 0, 1, 2);
    layout->addWidget(close, 2, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(value_, &QLineEdit::textEdited, this, [this] {
        if (form_ != nullptr)
            form_->value = readRealField(*value_);
    });
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        form_->value = readRealField(*value_);
        form_->pressApply();
        showFormValues();
    });
    for (QRadioButton* radio : {dragMode_, faceMode_})
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (form_ != nullptr)
                form_->setMode(faceMode_->isChecked() ? QxExtendLineForm::faceMode
                                                      : QxExtendLineForm::dragMode);
        });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    showFormValues();
}

void QxExtendLineDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    label_->setText(QString::fromStdU16String(form_->labelText()));
    showRealField(*value_, form_->value);
    value_->setEnabled(form_->valueEnabled);
    apply_->setEnabled(form_->valueEnabled);
    dragMode_->setChecked(form_->mode == QxExtendLineForm::dragMode);
    faceMode_->setChecked(form_->mode == QxExtendLineForm::faceMode);
}

void QxExtendLineDlg::reject() {
    if (form_ != nullptr)
        form_->pressClose();
}

std::unique_ptr<QxOptionWindow> openExtendLineDlg(QxExtendLineForm& form, QWidget* parent) {
    return showAtFormPlace<QxExtendLineDlg>(form, parent);
}
