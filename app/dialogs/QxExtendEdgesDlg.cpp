#include "app/dialogs/QxExtendEdgesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QxExtendEdges_SelectionDlg::QxExtendEdges_SelectionDlg(QxExtendEdgesSelectionForm& form,
                                                       QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("縁の押し出し"), parent), form_(&form) {
    setObjectName(QString::number(QxExtendEdgesSelectionForm::dialogId));
    auto* prompt = new QLabel(QStringLiteral("押し出す縁を選択して下さい。"), this);
    ok_ = makeOkButton();
    ok_->setDefault(true);
    QPushButton* cancel = makeCancelButton(QStringLiteral("キャンセル"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(prompt, 0, 0, 1, 2);
    layout->addWidget(ok_, 1, 0);
    layout->addWidget(cancel, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showFormValues();
}

void QxExtendEdges_SelectionDlg::showFormValues() {
    if (form_ != nullptr)
        ok_->setEnabled(form_->okEnabled);
}

void QxExtendEdges_SelectionDlg::accept() {
    if (form_ != nullptr)
        form_->pressOk();
}

void QxExtendEdges_SelectionDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

QxExtendEdgesDlg::QxExtendEdgesDlg(QxExtendEdgesForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("縁の押し出し"), parent), form_(&form),
      offset_(this, QStringLiteral("移動距離"), QxExtendEdgesForm::offsetIds,
              QxExtendEdgesForm::firstLabelId) {
    setObjectName(QString::number(QxExtendEdgesForm::dialogId));
    distanceMode_ = new QCheckBox(QStringLiteral("距離で指定"), this);
    distanceMode_->setObjectName(QString::number(QxExtendEdgesForm::distanceModeId));
    distanceLabel_ = new QLabel(QStringLiteral("距離："), offset_.group);
    distanceLabel_->setObjectName(QString::number(QxExtendEdgesForm::distanceLabelId));
    distanceLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    distanceLabel_->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(offset_.group->layout()))
        grid->addWidget(distanceLabel_, 0, 0);
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxExtendEdgesForm::applyId);
    QPushButton* zero = makeButton(QStringLiteral("0"), QxExtendEdgesForm::zeroId);
    divisions_ = makeCountField(this, QxExtendEdgesForm::divisionsId, 0);
    divisions_->hasMaximum = true;
    divisions_->intMaximum = QxExtendEdgesForm::maximumDivisions;
    QPushButton* back = makeButton(QStringLiteral("縁選択へ"), QxExtendEdgesForm::backToSelectionId);
    back->setAutoDefault(true);
    back->setDefault(true);
    QPushButton* end = makeButton(QStringLiteral("終了"), 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(distanceMode_, 0, 0, 1, 2);
    layout->addWidget(back, 0, 2);
    layout->addWidget(offset_.group, 1, 0, 3, 2);
    layout->addWidget(end, 1, 2);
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
        if (form_ == nullptr)
            return;
        readFields();
        form_->pressZero();
    });
    connect(back, &QPushButton::clicked, this, [this] { accept(); });
    connect(end, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(distanceMode_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_ == nullptr)
            return;
        readFields();
        form_->setDistanceMode(on);
        showFormValues();
    });

    colorAxisLabels(this);
    showFormValues();
}

void QxExtendEdgesDlg::readFields() {
    if (form_ == nullptr)
        return;
    form_->typed = offset_.floatValues();
    form_->divisions = QxExtendEdgesForm::clampedDivisions(readCountField(*divisions_));
}

void QxExtendEdgesDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    distanceMode_->setChecked(form_->distanceMode);
    offset_.show(form_->typed);
    showCountField(*divisions_, form_->divisions);
    const bool vectorMode = !form_->distanceMode;
    distanceLabel_->setVisible(!vectorMode);
    for (int i = 0; i < 3; ++i) {
        if (auto* label = offset_.group->findChild<QLabel*>(
                QString::number(QxExtendEdgesForm::firstLabelId + i)))
            label->setVisible(vectorMode);
        if (i > 0)
            offset_.edits[static_cast<std::size_t>(i)]->setVisible(vectorMode);
    }
}

void QxExtendEdgesDlg::accept() {
    if (form_ == nullptr)
        return;
    readFields();
    // Going back closes this window.
    form_->pressBackToSelection();
}

void QxExtendEdgesDlg::pressOk() {
    if (form_ == nullptr)
        return;
    readFields();
    form_->pressEnd();
}

void QxExtendEdgesDlg::reject() {
    if (form_ != nullptr)
        form_->pressClose();
}

std::unique_ptr<QxOptionWindow> openExtendEdgesSelectionDlg(QxExtendEdgesSelectionForm& form,
                                                            QWidget* parent) {
    return showOptionDialog(new QxExtendEdges_SelectionDlg(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}

std::unique_ptr<QxOptionWindow> openExtendEdgesDlg(QxExtendEdgesForm& form, QWidget* parent) {
    return showOptionDialog(new QxExtendEdgesDlg(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
