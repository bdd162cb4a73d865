/*
 * Edits one real number through a text field and two arrow buttons. The number is held in value_
 * and the field is its text: writeEdit carries it to the field, readEdit back. The arrows and OK
 * both read the field first, so that a number just typed is not lost. An arrow step changes value_
 * at once, even if the dialog is cancelled later, so the result counts only after OK.
 */
#include "app/dialogs/QxMetaApproximationDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "metaball/QxMetaApproximation.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QxMetaApproximationDlg::QxMetaApproximationDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("メタボール形状の近似の度合い"));

    auto* label = new QLabel(QStringLiteral("近似の度合い："), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_ = new Qx3DViewInputEdit(this);
    edit_->setObjectName(QStringLiteral("1398"));
    edit_->valueKind = QxInputEdit::NonNegativeReal;
    edit_->hasMinimum = true;
    edit_->realMinimum = metaApproximationMinimum;

    // The up-down control beside the edit.
    auto* spinBox = new QWidget(this);
    spinBox->setObjectName(QStringLiteral("1399"));
    auto* spinLayout = new QVBoxLayout(spinBox);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    up_ = new QToolButton(spinBox);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(spinBox);
    down_->setArrowType(Qt::DownArrow);
    // With auto-repeat a held arrow keeps sending clicks, and each one runs a full read, step and
    // write.
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFixedHeight(12);
        spinLayout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { spin(-1); });
    connect(down_, &QToolButton::clicked, this, [this] { spin(1); });

    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_);
    row->addWidget(spinBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Shows the initial 0 until setValue supplies the real number.
    writeEdit();
}

void QxMetaApproximationDlg::setValue(float value) {
    value_ = value;
    writeEdit();
}

// Overwrites value_ with what the field holds, narrowed from double to float.
void QxMetaApproximationDlg::readEdit() {
    // The text in its checked form, as when the field is left.
    edit_->normalizeText();
    value_ = static_cast<float>(parseLeadingReal(edit_->text().toStdU16String()));
}

void QxMetaApproximationDlg::writeEdit() {
    edit_->setText(QString::fromStdU16String(formatReal(double(value_), 8)));
}

void QxMetaApproximationDlg::spin(int delta) {
    readEdit();
    // A number below 1, such as 0.5, is not stepped and its text stays as readEdit left it. The
    // negated comparison also stops a NaN, which "value_ < 1.0f" would let through.
    if (!(value_ >= 1.0f))
        return;
    value_ = spinMetaApproximation(value_, delta);
    writeEdit();
}

// Without this read, a number typed but never stepped would be missing from value() after OK.
void QxMetaApproximationDlg::accept() {
    readEdit();
    QDialog::accept();
}
