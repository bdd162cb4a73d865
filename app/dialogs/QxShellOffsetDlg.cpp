#include "app/dialogs/QxShellOffsetDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

QxShellOffsetDlg::QxShellOffsetDlg(QxShellOffsetForm& form, int dialogId, const QString& title,
                                   QWidget* parent)
    : QxOptionDialogBase(title, parent), form_(&form),
      offset_(this, QStringLiteral("移動距離"), QxShellOffsetForm::offsetIds,
              QxShellOffsetForm::firstLabelId) {
    setObjectName(QString::number(dialogId));
    normalMode_ = new QCheckBox(QStringLiteral("法線方向に移動"), this);
    normalMode_->setObjectName(QString::number(QxShellOffsetForm::normalModeId));
    distanceLabel_ = new QLabel(QStringLiteral("距離："), offset_.group);
    distanceLabel_->setObjectName(QString::number(QxShellOffsetForm::distanceLabelId));
    distanceLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    distanceLabel_->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(offset_.group->layout()))
        grid->addWidget(distanceLabel_, 0, 0);
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxShellOffsetForm::applyId);
    QPushButton* zero = makeButton(QStringLiteral("0"), QxShellOffsetForm::zeroId);
    divisions_ = makeCountField(this, QxShellOffsetForm::divisionsId,
                                QxShellOffsetForm::minimumDivisions);
    divisions_->hasMaximum = true;
    divisions_->intMaximum = QxShellOffsetForm::maximumDivisions;
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    QPushButton* cancel = makeCancelButton();

    auto* layout = new QGridLayout(this);
    layout->addWidget(normalMode_, 0, 0, 1, 2);
    layout->addWidget(ok, 0, 2);
    layout->addWidget(offset_.group, 1, 0, 3, 2);
    layout->addWidget(cancel, 1, 2);
    layout->addWidget(apply, 2, 2);
    layout->addWidget(zero, 3, 2);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("縦の分割数：")), 4, 0);
    layout->addWidget(divisions_, 4, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        readFields();
        form_->pressApply();
    });
    connect(zero, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->pressZero();
        showFormValues();
    });
    connect(normalMode_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_ == nullptr)
            return;
        readFields();
        form_->setNormalMode(on);
        showFormValues();
    });

    colorAxisLabels(this);
    showFormValues();
}

void QxShellOffsetDlg::readFields() {
    if (form_ == nullptr)
        return;
    form_->offset = offset_.floatValues();
    form_->divisionsInput = QxShellOffsetForm::clampedDivisions(readCountField(*divisions_));
}

void QxShellOffsetDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    normalMode_->setChecked(form_->normalMode);
    offset_.show(form_->offset);
    showCountField(*divisions_, form_->divisionsInput);
    const bool vectorMode = !form_->normalMode;
    distanceLabel_->setVisible(!vectorMode);
    for (int i = 0; i < 3; ++i) {
        if (auto* label = offset_.group->findChild<QLabel*>(
                QString::number(QxShellOffsetForm::firstLabelId + i)))
            label->setVisible(vectorMode);
        if (i > 0)
            offset_.edits[static_cast<std::size_t>(i)]->setVisible(vectorMode);
    }
}

void QxShellOffsetDlg::accept() {
    if (form_ == nullptr)
        return;
    readFields();
    // OK ends the operation, which detaches this window.
    form_->pressOk();
}

void QxShellOffsetDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openGiveThicknessDlg(QxGiveThicknessForm& form, QWidget* parent) {
    return showOptionDialog(new QxGiveThicknessDlg(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}

std::unique_ptr<QxOptionWindow> openPushPartDlg(QxPushPartForm& form, QWidget* parent) {
    return showOptionDialog(new QxPushPartDlg(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
