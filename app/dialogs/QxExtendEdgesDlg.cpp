#include "app/dialogs/QxExtendEdgesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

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
    : QxOffsetFormDlg(form, &QxExtendEdgesForm::setDistanceMode,
                      {&QxExtendEdgesForm::distanceMode, &QxExtendEdgesForm::typed,
                       &QxExtendEdgesForm::divisions},
                      QStringLiteral("縁の押し出し"), QStringLiteral("距離で指定"),
                      {QxExtendEdgesForm::dialogId, QxExtendEdgesForm::distanceModeId,
                       QxExtendEdgesForm::offsetIds, QxExtendEdgesForm::firstLabelId,
                       QxExtendEdgesForm::distanceLabelId, QxExtendEdgesForm::applyId,
                       QxExtendEdgesForm::zeroId, QxExtendEdgesForm::divisionsId, 0,
                       QxExtendEdgesForm::maximumDivisions},
                      parent) {
    QPushButton* back =
        makeButton(QStringLiteral("縁選択へ"), QxExtendEdgesForm::backToSelectionId);
    back->setAutoDefault(true);
    back->setDefault(true);
    QPushButton* end = makeButton(QStringLiteral("終了"), 1);
    layOut(back, end);
    connect(back, &QPushButton::clicked, this, [this] { accept(); });
    connect(end, &QPushButton::clicked, this, [this] { pressOk(); });
    connectOffsetButtons();
}

void QxExtendEdgesDlg::zeroOffset() {
    readFields();
    form_->pressZero();
}

void QxExtendEdgesDlg::accept() {
    // Going back closes this window.
    readAndPress(&QxExtendEdgesForm::pressBackToSelection);
}

void QxExtendEdgesDlg::pressOk() {
    readAndPress(&QxExtendEdgesForm::pressEnd);
}

void QxExtendEdgesDlg::reject() {
    if (form_ != nullptr)
        form_->pressClose();
}

std::unique_ptr<QxOptionWindow> openExtendEdgesSelectionDlg(QxExtendEdgesSelectionForm& form,
                                                            QWidget* parent) {
    return showAtFormPlace<QxExtendEdges_SelectionDlg>(form, parent);
}

std::unique_ptr<QxOptionWindow> openExtendEdgesDlg(QxExtendEdgesForm& form, QWidget* parent) {
    return showAtFormPlace<QxExtendEdgesDlg>(form, parent);
}
