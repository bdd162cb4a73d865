/*
 * Carries the gap and the button states between the window and its form. The typed gap reaches the
 * form only when the cut is pressed, and every handler first tests the form pointer, which may be
 * null.
 */
#include "app/dialogs/QxSlitDlg.h"

#include <QGridLayout>
#include <QPushButton>

QxSlitDlg::QxSlitDlg(QxSlitForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("切れ目"), form, parent),
      rows_(this, QxSlitForm::rows()) {
    setObjectName(QString::number(QxSlitForm::dialogId));
    setLayout(rows_.layout());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(rows_.button(QxSlitForm::cutId), &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        form_->gap = rows_.readReal(QxSlitForm::gapId);
        form_->pressCut();
    });
    connect(rows_.button(QxSlitForm::endId), &QPushButton::clicked, this, [this] { reject(); });
    showFormValues();
}

void QxSlitDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    rows_.showReal(QxSlitForm::gapId, form_->gap);
    rows_.button(QxSlitForm::cutId)->setEnabled(form_->cutEnabled);
}

// Only tells the form; the base class's reject is not called, so nothing in this method itself
// hides the window.
void QxSlitDlg::reject() {
    if (form_ != nullptr)
        form_->pressEnd();
}

std::unique_ptr<QxOptionWindow> openSlitDlg(QxSlitForm& form, QWidget* parent) {
    return showAtFormPlace<QxSlitDlg>(form, parent);
}
