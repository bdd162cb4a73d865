#include "app/dialogs/QxRoundTriangleMeshDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSpinButtons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

QxRoundTriangleMeshDlg::QxRoundTriangleMeshDlg(QxRoundTriangleMeshForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("三角形メッシュを丸める"));

    auto* kindBox = new QGroupBox(QStringLiteral("分割の種類："), this);
    auto* kindLayout = new QVBoxLayout(kindBox);
    const struct {
        int id;
        const char* text;
    } kinds[3] = {{1626, "四角形ベース"},
                  {1627, "三角形と四角形ベース（テクスチャは削除されます。）"},
                  {1633, "三角形ベース"}};
    for (int k = 0; k < 3; ++k) {
        kinds_[k] = new QRadioButton(QString::fromUtf8(kinds[k].text), kindBox);
        kinds_[k]->setObjectName(QString::number(kinds[k].id));
        kindLayout->addWidget(kinds_[k]);
        connect(kinds_[k], &QRadioButton::clicked, this, [this, k] {
            readControls();
            form_.kind = k;
            updateEnabling();
        });
    }

    roundings_ = makeRealField(this, 1177, QxInputEdit::NonNegativeInteger);
    roundings_->hasMaximum = true;
    roundings_->intMaximum = int(QxRoundTriangleMeshForm::maximumRoundings);
    QWidget* spin = makeSpinButtons(this, 1578, [this](int change) {
        readControls();
        form_.spin(change);
        writeControls();
    });
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(makeFieldLabel(this, QStringLiteral("丸める回数：")));
    countRow->addWidget(roundings_, 1);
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
    fields->addWidget(kindBox);
    fields->addLayout(countRow);
    fields->addWidget(pairing_);
    fields->addLayout(angleRow);
    layOutBesideOkCancel(this, fields);
    writeControls();
    colorAxisLabels(this);
}

void QxRoundTriangleMeshDlg::readControls() {
    for (int k = 0; k < 3; ++k) {
        if (kinds_[k]->isChecked())
            form_.kind = k;
    }
    form_.roundings = static_cast<unsigned>(readCountField(*roundings_));
    form_.pairing = pairing_->isChecked();
    form_.angle = readRealField(*angle_);
}

void QxRoundTriangleMeshDlg::writeControls() {
    if (form_.kind >= 0 && form_.kind < 3)
        kinds_[form_.kind]->setChecked(true);
    showCountField(*roundings_, int(form_.roundings));
    pairing_->setChecked(form_.pairing);
    showRealField(*angle_, form_.angle);
    updateEnabling();
}

void QxRoundTriangleMeshDlg::updateEnabling() {
    pairing_->setEnabled(form_.pairingEnabled());
    const bool angle = form_.angleEnabled();
    angleLabel_->setEnabled(angle);
    angle_->setEnabled(angle);
    angleUnit_->setEnabled(angle);
}

void QxRoundTriangleMeshDlg::accept() {
    readControls();
    if (form_.accept())
        QDialog::accept();
}

bool QxRoundTriangleMeshDialogRunner::run(QxRoundTriangleMeshForm& form) {
    QxRoundTriangleMeshDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
