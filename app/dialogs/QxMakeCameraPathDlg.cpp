#include "app/dialogs/QxMakeCameraPathDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "interaction/QxMakeCameraPathForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QxMakeCameraPathDlg::QxMakeCameraPathDlg(QxMakeCameraPathForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("ポリラインからカメラ経路の作成"), parent), form_(&form) {
    auto* content = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("名前："), this));
    name_ = new Qx3DViewInputEdit(this);
    name_->setObjectName(QString::number(QxMakeCameraPathForm::nameId));
    name_->valueKind = QxInputEdit::Text;
    nameRow->addWidget(name_, 1);
    content->addLayout(nameRow);

    const char16_t* const modeTexts[3] = {u"視線を経路と平行にする", u"指定の方向を見る",
                                          u"指定の点を見る"};
    for (int m = 0; m < 3; ++m) {
        modes_[m] = new QRadioButton(QString::fromUtf16(modeTexts[m]), this);
        modes_[m]->setObjectName(QString::number(QxMakeCameraPathForm::modeIds[m]));
        content->addWidget(modes_[m]);
        connect(modes_[m], &QRadioButton::clicked, this, [this, m] {
            if (form_ != nullptr) {
                readFields();
                form_->chooseMode(m);
                showModeState();
            }
        });
    }

    group_ = new QGroupBox(this);
    group_->setObjectName(QString::number(QxMakeCameraPathForm::groupId));
    auto* grid = new QGridLayout(group_);
    const char16_t* const axisTexts[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    for (int k = 0; k < 3; ++k) {
        labels_[k] = new QLabel(QString::fromUtf16(axisTexts[k]), group_);
        labels_[k]->setObjectName(QString::number(QxMakeCameraPathForm::labelIds[k]));
        labels_[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        colorAxisLabel(labels_[k], k);
        edits_[k] = new Qx3DViewInputEdit(group_);
        edits_[k]->setObjectName(QString::number(QxMakeCameraPathForm::fieldIds[k]));
        edits_[k]->valueKind = QxInputEdit::Real;
        grid->addWidget(labels_[k], k, 0);
        grid->addWidget(edits_[k], k, 1);
    }
    content->addWidget(group_);

    auto* buttons = new QVBoxLayout;
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(makeCancelButton());
    buttons->addStretch(1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(content, 1);
    top->addLayout(buttons);

    form.showMessage = [this](const std::u16string& text) {
        showDialogMessage(this, QString::fromStdU16String(text));
    };
    name_->setText(QString::fromStdU16String(form.name));
    showFormValues();
}

void QxMakeCameraPathDlg::readFields() {
    form_->name = name_->text().toStdU16String();
    float* const values[3] = {&form_->x, &form_->y, &form_->z};
    for (int k = 0; k < 3; ++k) {
        *values[k] = static_cast<float>(parseLeadingReal(edits_[k]->text().toStdU16String()));
    }
}

void QxMakeCameraPathDlg::showModeState() {
    const bool enabled = form_->lookFieldsEnabled();
    for (int k = 0; k < 3; ++k) {
        edits_[k]->setEnabled(enabled);
        labels_[k]->setEnabled(enabled);
    }
    group_->setEnabled(enabled);
    group_->setTitle(QString::fromStdU16String(form_->lookGroupCaption()));
}

void QxMakeCameraPathDlg::showFormValues() {
    if (form_ == nullptr) {
        return;
    }
    const float values[3] = {form_->x, form_->y, form_->z};
    for (int k = 0; k < 3; ++k) {
        edits_[k]->setText(QString::fromStdU16String(formatReal(values[k], 9)));
    }
    for (int m = 0; m < 3; ++m) {
        modes_[m]->setChecked(form_->mode == m);
    }
    showModeState();
}

void QxMakeCameraPathDlg::pressOk() {
    if (form_ == nullptr) {
        return;
    }
    readFields();
    // On success the operation ends and detaches this dialog: nothing after it.
    form_->accept();
}

void QxMakeCameraPathDlg::reject() {
    if (form_ != nullptr) {
        form_->pressCancel();
    }
}

void QxMakeCameraPathDlg::detach() { form_ = nullptr; }

std::unique_ptr<QxOptionWindow> openMakeCameraPathDlg(QxMakeCameraPathForm& form, QWidget* parent) {
    auto* dialog = new QxMakeCameraPathDlg(form, parent);
    return showOptionDialog(dialog, optionWindowOrigin(form.viewManager()));
}
