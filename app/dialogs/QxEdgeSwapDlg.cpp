/*
 * Ties one check box to the edge swap form: the form pulls its state through a callback, and
 * closing is passed on to the form.
 */
#include "app/dialogs/QxEdgeSwapDlg.h"

#include <QCheckBox>
#include <QVBoxLayout>

QxEdgeSwapDlg::QxEdgeSwapDlg(QxEdgeSwapForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("辺の交換"), parent), form_(&form) {
    setObjectName(QString::number(QxEdgeSwapForm::dialogId));
    keepTexture_ = new QCheckBox(QStringLiteral("テクスチャが変化する場合は交換しない。"), this);
    keepTexture_->setObjectName(QString::number(QxEdgeSwapForm::keepTextureId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keepTexture_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The callback captures this window, so it must not stay in the form once the window is gone.
    form.readFromWindow = [this] {
        if (form_ != nullptr)
            form_->keepTexture = keepTexture_->isChecked();
    };
    showFormValues();
}

// The callback is cleared through form_ before the pointer is dropped. A second call, such as the
// destructor's, does nothing.
void QxEdgeSwapDlg::detach() {
    if (form_ != nullptr)
        form_->readFromWindow = nullptr;
    form_ = nullptr;
}

void QxEdgeSwapDlg::showFormValues() {
    if (form_ != nullptr)
        keepTexture_->setChecked(form_->keepTexture);
}

// Does not call the base class: the form's pressClose decides what happens to the window.
void QxEdgeSwapDlg::reject() {
    if (form_ != nullptr)
        form_->pressClose();
}

std::unique_ptr<QxOptionWindow> openEdgeSwapDlg(QxEdgeSwapForm& form, QWidget* parent) {
    return showAtFormPlace<QxEdgeSwapDlg>(form, parent);
}
