#include "app/dialogs/QxEyeDirectionDlg.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"

#include <QGroupBox>
#include <QVBoxLayout>

QxEyeDirectionDlg::QxEyeDirectionDlg(QxEyeDirectionForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("視点位置を指定"), form, parent),
      eye_(this, QStringLiteral("視点の場所"), QxEyeDirectionForm::eyeIds, 1670),
      direction_(this, QStringLiteral("注視点までの距離"), QxEyeDirectionForm::directionIds,
                 1673) {
    auto* content = new QVBoxLayout;
    content->addWidget(eye_.group);
    content->addWidget(direction_.group);
    addOkCancel(content);
    colorAxisLabels(this);
    showFormValues();
    const auto focused = [this](int id) {
        if (form_ != nullptr)
            form_->fieldFocused(id);
    };
    watchFieldFocus(this, eye_, focused);
    watchFieldFocus(this, direction_, focused);
}

void QxEyeDirectionDlg::readFields() {
    form_->eye = eye_.floatValues();
    form_->direction = direction_.floatValues();
}

void QxEyeDirectionDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    eye_.show(form_->eye);
    direction_.show(form_->direction);
}

void QxEyeDirectionDlg::accept() {
    if (form_ == nullptr)
        return;
    readFields();
    refusalNoneOrTold(this, form_->pressOk());
}

void QxEyeDirectionDlg::reject() {
    if (form_ == nullptr)
        return;
    readFields();
    form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openEyeDirectionDlg(QxEyeDirectionForm& form, QWidget* parent) {
    return showAtFormPlace<QxEyeDirectionDlg>(form, parent);
}
