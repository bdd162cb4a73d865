#include "app/dialogs/QxReduceMeshUnevennessDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSpinButtons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QxReduceMeshUnevennessDlg::QxReduceMeshUnevennessDlg(QxReduceMeshUnevennessForm& form,
                                                     QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("361"));
    setWindowTitle(QStringLiteral("三角形メッシュの凹凸を減らす"));

    count_ = makeRealField(this, 1177, QxInputEdit::NonNegativeInteger);
    count_->hasMaximum = true;
    count_->intMaximum = int(QxReduceMeshUnevennessForm::maximumCount);
    QWidget* spin = makeSpinButtons(this, 1578, [this](int change) {
        readControls();
        form_.spin(change);
        writeControls();
    });
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(makeFieldLabel(this, QStringLiteral("回数：")));
    countRow->addWidget(count_, 1);
    countRow->addWidget(spin);

    pairing_ = new QCheckBox(QStringLiteral("隣り合う三角形を四角形にして計算"), this);
    pairing_->setObjectName(QStringLiteral("1577"));
    connect(pairing_, &QCheckBox::clicked, this, [this] {
        readControls();
        updateEnabling();
    });
    angleLabel_ = makeFieldLabel(this, QStringLiteral("許容角度："), 1579);
    angle_ = makeRealField(this, 1581, QxInputEdit::NonNegativeReal);
    angle_->hasMinimum = true;
    angle_->realMinimum = 0.0;
    angle_->hasMaximum = true;
    angle_->realMaximum = 180.0;
    angleUnit_ = new QLabel(QStringLiteral("度"), this);
    angleUnit_->setObjectName(QStringLiteral("1580"));
    auto* angleRow = new QHBoxLayout;
    angleRow->addSpacing(16);
    angleRow->addWidget(angleLabel_);
    angleRow->addWidget(angle_, 1);
    angleRow->addWidget(angleUnit_);

    auto* fields = new QVBoxLayout;
    fields->addLayout(countRow);
    fields->addWidget(pairing_);
    fields->addLayout(angleRow);
    layOutBesideOkCancel(this, fields);
    writeControls();
    colorAxisLabels(this);
}

void QxReduceMeshUnevennessDlg::readControls() {
    form_.count = static_cast<unsigned>(readCountField(*count_));
    form_.pairing = pairing_->isChecked();
    form_.angle = readRealField(*angle_);
}

void QxReduceMeshUnevennessDlg::writeControls() {
    showCountField(*count_, int(form_.count));
    pairing_->setChecked(form_.pairing);
    showRealField(*angle_, form_.angle);
    updateEnabling();
}

void QxReduceMeshUnevennessDlg::updateEnabling() {
    const bool angle = form_.angleEnabled();
    angleLabel_->setEnabled(angle);
    angle_->setEnabled(angle);
    angleUnit_->setEnabled(angle);
}

void QxReduceMeshUnevennessDlg::accept() {
    readControls();
    if (form_.accept())
        QDialog::accept();
}

bool QxReduceMeshUnevennessDialogRunner::run(QxReduceMeshUnevennessForm& form) {
    QxReduceMeshUnevennessDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
