#include "app/dialogs/QxMakeSDivSurfaceDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QxMakeSDivSurfaceDlg::QxMakeSDivSurfaceDlg(QxMakeSDivSurfaceForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("細分割曲面作成"));
    quads_ = new QCheckBox(QStringLiteral("隣り合う三角形を四角形にして計算"), this);
    quads_->setObjectName(QStringLiteral("1577"));
    connect(quads_, &QCheckBox::clicked, this, [this] {
        readFields();
        refreshEnabled();
    });
    angle_ = makeRealField(this, 1581, QxInputEdit::NonNegativeReal);
    angle_->hasMinimum = true;
    angle_->realMinimum = 0.0;
    angle_->hasMaximum = true;
    angle_->realMaximum = double(QxMakeSDivSurfaceForm::maximumAngle);
    angleLabel_ = makeFieldLabel(this, QStringLiteral("許容角度："), 1579);
    degreeLabel_ = new QLabel(QStringLiteral("度"), this);
    degreeLabel_->setObjectName(QStringLiteral("1580"));
    creases_ = new QCheckBox(QStringLiteral("三角形間の角度に基づいて折り目を設定"), this);
    creases_->setObjectName(QStringLiteral("2261"));

    auto* angleRow = new QHBoxLayout;
    angleRow->addSpacing(20);
    angleRow->addWidget(angleLabel_);
    angleRow->addWidget(angle_);
    angleRow->addWidget(degreeLabel_);
    auto* left = new QVBoxLayout;
    left->addWidget(quads_);
    left->addLayout(angleRow);
    left->addWidget(creases_);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(makeOkCancelColumn(this));

    quads_->setChecked(form_.makeQuads);
    showRealField(*angle_, form_.allowedAngle);
    creases_->setChecked(form_.setCreases);
    refreshEnabled();
}

void QxMakeSDivSurfaceDlg::readFields() {
    form_.makeQuads = quads_->isChecked();
    form_.allowedAngle = readRealField(*angle_);
    form_.setCreases = creases_->isChecked();
}

void QxMakeSDivSurfaceDlg::refreshEnabled() {
    const bool on = form_.isAngleEnabled();
    angle_->setEnabled(on);
    angleLabel_->setEnabled(on);
    degreeLabel_->setEnabled(on);
}

void QxMakeSDivSurfaceDlg::accept() {
    readFields();
    QDialog::accept();
}

void QxMakeSDivSurfaceDlg::done(int result) {
    form_.close();
    QDialog::done(result);
}

bool QxMakeSDivSurfaceDialogRunner::run(QxMakeSDivSurfaceForm& form) {
    QxMakeSDivSurfaceDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
