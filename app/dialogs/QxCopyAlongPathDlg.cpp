#include "app/dialogs/QxCopyAlongPathDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QxCopyAlongPathDlg::QxCopyAlongPathDlg(QxCopyAlongPathForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("経路に沿った複製"), parent), form_(&form) {
    setObjectName(QString::number(QxCopyAlongPathForm::dialogId));
    auto* prompt =
        new QLabel(QStringLiteral("経路となる\n線分、ポリラインを\n選んでください。"), this);
    count_ = makeCountField(this, QxCopyAlongPathForm::countId, QxCopyAlongPathForm::minimumCount);
    count_->hasMaximum = true;
    count_->intMaximum = QxCopyAlongPathForm::maximumCount;
    plusOne_ = new QLabel(QStringLiteral("+1"), this);
    plusOne_->setObjectName(QString::number(QxCopyAlongPathForm::plusOneId));
    alignCentre_ = new QCheckBox(QStringLiteral("中心を合わせる"), this);
    alignCentre_->setObjectName(QString::number(QxCopyAlongPathForm::alignCentreId));
    rotation_ = makeRealField(this, QxCopyAlongPathForm::rotationId, QxInputEdit::Real);
    scale_ = makeRealField(this, QxCopyAlongPathForm::scaleId, QxInputEdit::Real);
    connect(alignCentre_, &QCheckBox::clicked, this, [this] {
        readFields();
        plusOne_->setVisible(alignCentre_->isChecked());
    });

    auto* grid = new QGridLayout;
    grid->addWidget(makeFieldLabel(this, QStringLiteral("複製回数：")), 0, 0);
    grid->addWidget(count_, 0, 1);
    grid->addWidget(plusOne_, 0, 2);
    grid->addWidget(alignCentre_, 1, 0, 1, 3);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("回転：")), 2, 0);
    grid->addWidget(rotation_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("度"), this), 2, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("拡大：")), 3, 0);
    grid->addWidget(scale_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("倍"), this), 3, 2);

    ok_ = makeOkButton();
    ok_->setDefault(true);
    auto* cancel = makeCancelButton();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showFormValues();
}

void QxCopyAlongPathDlg::readFields() {
    if (!form_)
        return;
    form_->values.copyCount = QxCopyAlongPathForm::clampedCount(readCountField(*count_));
    form_->values.alignCentre = alignCentre_->isChecked();
    form_->values.rotationDegrees = readRealField(*rotation_);
    form_->values.scale = readRealField(*scale_);
}

void QxCopyAlongPathDlg::showFormValues() {
    if (!form_)
        return;
    showCountField(*count_, form_->values.copyCount);
    alignCentre_->setChecked(form_->values.alignCentre);
    plusOne_->setVisible(form_->values.alignCentre);
    showRealField(*rotation_, static_cast<float>(form_->values.rotationDegrees));
    showRealField(*scale_, static_cast<float>(form_->values.scale));
    ok_->setEnabled(form_->okEnabled);
}

void QxCopyAlongPathDlg::accept() {
    if (!form_)
        return;
    readFields();
    std::u16string message;
    // A successful copy ends the operation, which detaches this window.
    QxCopyAlongPathForm* form = form_;
    if (!form->pressOk(message))
        showDialogMessage(this, QString::fromStdU16String(message));
}

void QxCopyAlongPathDlg::reject() {
    if (form_)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openCopyAlongPathDlg(QxCopyAlongPathForm& form, QWidget* parent) {
    return showOptionDialog(new QxCopyAlongPathDlg(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
