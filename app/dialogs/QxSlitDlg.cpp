#include "app/dialogs/QxSlitDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QPushButton>

QxSlitDlg::QxSlitDlg(QxSlitForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("切れ目"), parent), form_(&form) {
    setObjectName(QString::number(QxSlitForm::dialogId));
    gap_ = makeRealField(this, QxSlitForm::gapId, QxInputEdit::NonNegativeReal);
    cut_ = makeButton(QStringLiteral("切れ目を入れる"), QxSlitForm::cutId);
    QPushButton* end = makeButton(QStringLiteral("終了"), QxSlitForm::endId);
    auto* layout = new QGridLayout(this);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("隙間：")), 0, 0);
    layout->addWidget(gap_, 0, 1);
    layout->addWidget(cut_, 1, 0, 1, 2);
    layout->addWidget(end, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cut_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        form_->gap = readRealField(*gap_);
        form_->pressCut();
    });
    connect(end, &QPushButton::clicked, this, [this] { reject(); });
    showFormValues();
}

void QxSlitDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    showRealField(*gap_, form_->gap);
    cut_->setEnabled(form_->cutEnabled);
}

void QxSlitDlg::reject() {
    if (form_ != nullptr)
        form_->pressEnd();
}

std::unique_ptr<QxOptionWindow> openSlitDlg(QxSlitForm& form, QWidget* parent) {
    return showOptionDialog(new QxSlitDlg(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
