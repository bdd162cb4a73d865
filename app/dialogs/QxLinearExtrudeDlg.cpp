#include "app/dialogs/QxLinearExtrudeDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSweepDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QxLinearExtrudeDlg::QxLinearExtrudeDlg(QxLinearExtrudeForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("直線押し出し"), parent), form_(&form),
      vector_(this, QStringLiteral("押し出す長さ"), QxLinearExtrudeForm::vectorIds,
              QxLinearExtrudeForm::vectorLabelId) {
    setObjectName(QString::number(QxLinearExtrudeForm::dialogId));
    divisions_ = makeCountField(this, QxLinearExtrudeForm::divisionsId,
                                QxLinearExtrudeForm::minimumDivisions);
    divisions_->hasMaximum = true;
    divisions_->intMaximum = QxLinearExtrudeForm::maximumDivisions;
    dragMode_ = new QCheckBox(QStringLiteral("ドラッグ"), this);
    dragMode_->setObjectName(QString::number(QxLinearExtrudeForm::dragModeId));
    expand_ = new QxIconToggleButton(this);
    expand_->setObjectName(QString::number(QxLinearExtrudeForm::expandId));
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    QPushButton* cancel = makeCancelButton();

    lower_ = new QWidget(this);
    QPushButton* fromCursor =
        makeButton(QStringLiteral("三次元カーソル"), QxLinearExtrudeForm::fromCursorId, lower_);
    topCap_ = new QCheckBox(QStringLiteral("上面"), lower_);
    topCap_->setObjectName(QString::number(QxLinearExtrudeForm::topCapId));
    bottomCap_ = new QCheckBox(QStringLiteral("下面"), lower_);
    bottomCap_->setObjectName(QString::number(QxLinearExtrudeForm::bottomCapId));
    angle_ = makeRealField(lower_, QxLinearExtrudeForm::angleId, QxInputEdit::Real);
    scale_ = makeRealField(lower_, QxLinearExtrudeForm::scaleId, QxInputEdit::Real);
    vector_.group->setParent(lower_);

    auto* top = new QGridLayout;
    top->addWidget(makeFieldLabel(this, QStringLiteral("分割数：")), 0, 0);
    top->addWidget(divisions_, 0, 1);
    top->addWidget(ok, 0, 2);
    top->addWidget(dragMode_, 1, 0, 1, 2);
    top->addWidget(cancel, 1, 2);
    top->addWidget(expand_, 2, 2, Qt::AlignRight);

    auto* lowerLayout = new QGridLayout(lower_);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(vector_.group, 0, 0, 1, 2);
    lowerLayout->addWidget(fromCursor, 1, 0, 1, 2);
    lowerLayout->addWidget(topCap_, 2, 0);
    lowerLayout->addWidget(bottomCap_, 2, 1);
    lowerLayout->addWidget(makeFieldLabel(lower_, QStringLiteral("回転角度：")), 3, 0);
    lowerLayout->addWidget(angle_, 3, 1);
    lowerLayout->addWidget(makeFieldLabel(lower_, QStringLiteral("拡大率：")), 4, 0);
    lowerLayout->addWidget(scale_, 4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lower_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (Qx3DViewInputEdit* edit : {divisions_, angle_, scale_, vector_.edits[0], vector_.edits[1],
                                    vector_.edits[2]})
        connect(edit, &QLineEdit::textEdited, this, [this] { readFields(); });
    for (QCheckBox* check : {topCap_, bottomCap_})
        connect(check, &QCheckBox::clicked, this, [this] { readFields(); });
    connect(dragMode_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_ == nullptr)
            return;
        readFields();
        form_->setDragMode(on);
    });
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

void QxLinearExtrudeDlg::readFields() {
    if (form_ == nullptr)
        return;
    form_->divisions = QxLinearExtrudeForm::clampedDivisions(readCountField(*divisions_));
    form_->vector = vector_.floatValues();
    form_->topCap = topCap_->isChecked();
    form_->bottomCap = bottomCap_->isChecked();
    form_->angle = readRealField(*angle_);
    form_->scale = readRealField(*scale_);
}

void QxLinearExtrudeDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    showCountField(*divisions_, form_->divisions);
    dragMode_->setChecked(form_->dragMode);
    vector_.show(form_->vector);
    topCap_->setChecked(form_->topCap);
    bottomCap_->setChecked(form_->bottomCap);
    topCap_->setEnabled(!form_->capsDisabled);
    bottomCap_->setEnabled(!form_->capsDisabled);
    showRealField(*angle_, form_->angle);
    showRealField(*scale_, form_->scale);
}

void QxLinearExtrudeDlg::showCollapsed() {
    if (form_ != nullptr)
        collapseLowerParts(form_->collapsed, expand_, {lower_});
}

void QxLinearExtrudeDlg::accept() {
    if (form_ == nullptr)
        return;
    readFields();
    pressSweepOk(this, form_);
}

void QxLinearExtrudeDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openLinearExtrudeDlg(QxLinearExtrudeForm& form, QWidget* parent) {
    return openSweepDialog<QxLinearExtrudeDlg>(form, parent);
}
