#include "app/dialogs/QxRevolveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSweepDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QxRevolveDlg::QxRevolveDlg(QxRevolveForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("回転押し出し"), parent), form_(&form),
      axisPoint_(this, QStringLiteral("回転軸の通る点"), QxRevolveForm::axisPointIds,
                 QxRevolveForm::axisPointLabelId),
      axisDirection_(this, QStringLiteral("回転軸方向"), QxRevolveForm::axisDirectionIds,
                     QxRevolveForm::axisDirectionLabelId) {
    setObjectName(QString::number(QxRevolveForm::dialogId));
    angle_ = makeRealField(this, QxRevolveForm::angleId, QxInputEdit::Real);
    divisions_ = makeCountField(this, QxRevolveForm::divisionsId, QxRevolveForm::minimumDivisions);
    divisions_->hasMaximum = true;
    divisions_->intMaximum = QxRevolveForm::maximumDivisions;
    endFaces_ = new QCheckBox(QStringLiteral("端の面"), this);
    endFaces_->setObjectName(QString::number(QxRevolveForm::endFacesId));
    expand_ = new QxIconToggleButton(this);
    expand_->setObjectName(QString::number(QxRevolveForm::expandId));
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    QPushButton* cancel = makeCancelButton();

    lower_ = new QWidget(this);
    axisPoint_.group->setParent(lower_);
    axisDirection_.group->setParent(lower_);
    QPushButton* fromCursor =
        makeButton(QStringLiteral("三次元カーソル"), QxRevolveForm::fromCursorId, lower_);
    axialMove_ = makeRealField(lower_, QxRevolveForm::axialMoveId, QxInputEdit::Real);
    radialMove_ = makeRealField(lower_, QxRevolveForm::radialMoveId, QxInputEdit::Real);
    twist_ = makeRealField(lower_, QxRevolveForm::twistId, QxInputEdit::Real);
    scale_ = makeRealField(lower_, QxRevolveForm::scaleId, QxInputEdit::Real);

    auto* top = new QGridLayout;
    top->addWidget(makeFieldLabel(this, QStringLiteral("角度：")), 0, 0);
    top->addWidget(angle_, 0, 1);
    top->addWidget(ok, 0, 2);
    top->addWidget(makeFieldLabel(this, QStringLiteral("分割数："), 1481), 1, 0);
    top->addWidget(divisions_, 1, 1);
    top->addWidget(cancel, 1, 2);
    top->addWidget(endFaces_, 2, 0, 1, 2);
    top->addWidget(expand_, 2, 2, Qt::AlignRight);

    auto* moves = new QGroupBox(QStringLiteral("移動量"), lower_);
    auto* movesLayout = new QGridLayout(moves);
    movesLayout->addWidget(makeFieldLabel(moves, QStringLiteral("軸方向：")), 0, 0);
    movesLayout->addWidget(axialMove_, 0, 1);
    movesLayout->addWidget(makeFieldLabel(moves, QStringLiteral("半径方向：")), 1, 0);
    movesLayout->addWidget(radialMove_, 1, 1);
    axialMove_->setParent(moves);
    radialMove_->setParent(moves);

    auto* lowerLayout = new QGridLayout(lower_);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(axisPoint_.group, 0, 0, 1, 2);
    lowerLayout->addWidget(axisDirection_.group, 1, 0, 1, 2);
    lowerLayout->addWidget(fromCursor, 2, 0, 1, 2);
    lowerLayout->addWidget(moves, 3, 0, 1, 2);
    lowerLayout->addWidget(new QLabel(QStringLiteral("押し出し方向の"), lower_), 4, 0, 1, 2);
    lowerLayout->addWidget(makeFieldLabel(lower_, QStringLiteral("回転角度：")), 5, 0);
    lowerLayout->addWidget(twist_, 5, 1);
    lowerLayout->addWidget(makeFieldLabel(lower_, QStringLiteral("拡大率：")), 6, 0);
    lowerLayout->addWidget(scale_, 6, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lower_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (Qx3DViewInputEdit* edit :
         {angle_, divisions_, axialMove_, radialMove_, twist_, scale_, axisPoint_.edits[0],
          axisPoint_.edits[1], axisPoint_.edits[2], axisDirection_.edits[0],
          axisDirection_.edits[1], axisDirection_.edits[2]})
        connect(edit, &QLineEdit::textEdited, this, [this] { readFields(); });
    connect(endFaces_, &QCheckBox::clicked, this, [this] { readFields(); });
    connect(fromCursor, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        readFields();
        form_->pressFromCursor();
        showFormValues();
    });
    connect(expand_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        form_->collapsed = !form_->collapsed;
        showCollapsed();
    });

    colorAxisLabels(this);
    showFormValues();
    showCollapsed();
}

void QxRevolveDlg::readFields() {
    if (form_ == nullptr)
        return;
    form_->angle = readRealField(*angle_);
    form_->divisions = QxRevolveForm::clampedDivisions(readCountField(*divisions_));
    form_->endFaces = endFaces_->isChecked();
    form_->axisPoint = axisPoint_.floatValues();
    form_->axisDirection = axisDirection_.floatValues();
    form_->axialMove = readRealField(*axialMove_);
    form_->radialMove = readRealField(*radialMove_);
    form_->twist = readRealField(*twist_);
    form_->scale = readRealField(*scale_);
}

void QxRevolveDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    showRealField(*angle_, form_->angle);
    showCountField(*divisions_, form_->divisions);
    endFaces_->setChecked(form_->endFaces);
    endFaces_->setEnabled(!form_->endFacesDisabled);
    axisPoint_.show(form_->axisPoint);
    axisDirection_.show(form_->axisDirection);
    showRealField(*axialMove_, form_->axialMove);
    showRealField(*radialMove_, form_->radialMove);
    showRealField(*twist_, form_->twist);
    showRealField(*scale_, form_->scale);
}

void QxRevolveDlg::showCollapsed() {
    if (form_ != nullptr)
        collapseLowerParts(form_->collapsed, expand_, {lower_});
}

void QxRevolveDlg::accept() {
    if (form_ == nullptr)
        return;
    readFields();
    pressSweepOk(this, form_);
}

void QxRevolveDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openRevolveDlg(QxRevolveForm& form, QWidget* parent) {
    return openSweepDialog<QxRevolveDlg>(form, parent);
}
