/*
 * Edits a part's name and reference point in a modal dialog, working on a copy so that cancelling
 * leaves the caller's form as it was. runCreateBlockDlg makes the copy, runs the dialog on it and
 * copies the result back after OK. Inside the dialog, readFields moves the texts into the shared
 * fields_ and showFields writes them out again. The two point buttons and OK go through readFields
 * first, so text typed by hand is taken before anything else happens.
 */
#include "app/dialogs/QxCreateBlockDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/controls/QxDialogButtons.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "commands/document/QxPartDialogForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// Keeps a reference to `fields`, which therefore has to outlive the dialog.
QxCreateBlockDlg::QxCreateBlockDlg(QxCreateBlockFields& fields, QWidget* parent)
    : QDialog(parent), fields_(fields) {
    setWindowTitle(QStringLiteral("パーツ作成"));
    setObjectName(QString::number(QxCreateBlockFields::dialogId));
    name_ = new Qx3DViewInputEdit(this);
    name_->setObjectName(QString::number(QxCreateBlockFields::nameId));
    name_->valueKind = QxInputEdit::Text;

    auto* group = new QGroupBox(QStringLiteral("基準点"), this);
    auto* grid = new QGridLayout(group);
    const QString axisTexts[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："),
                                  QStringLiteral("Ｚ：")};
    // The row index a also numbers the labels and picks the field id: label ids run 1670, 1671,
    // 1672 for X, Y, Z, and reference_[a] matches fields_.reference[a].
    for (int a = 0; a < 3; ++a) {
        grid->addWidget(makeFieldLabel(group, axisTexts[a], 1670 + a, a), a, 0);
        reference_[static_cast<std::size_t>(a)] = makeRealField(
            group, QxCreateBlockFields::referenceIds[static_cast<std::size_t>(a)],
            QxInputEdit::Real);
        grid->addWidget(reference_[static_cast<std::size_t>(a)], a, 1);
    }
    auto* centre = makeSideButton(QStringLiteral("図形中心"), QxCreateBlockFields::figureCentreId, group);
    auto* origin = makeSideButton(QStringLiteral("原点"), QxCreateBlockFields::originId, group);
    grid->addWidget(centre, 3, 0);
    grid->addWidget(origin, 3, 1);

    auto* ok = makeDefaultOkButton(this);
    auto* cancel = makeSideButton(QStringLiteral("キャンセル"), 2, this);
    // accept is virtual, so this connection reaches the override below and its check of the
    // values.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(makeFieldLabel(this, QStringLiteral("パーツ名：")));
    nameRow->addWidget(name_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Both buttons read the fields first; a bad value is reported and the
    // point is set all the same.
    connect(centre, &QPushButton::clicked, this, [this] {
        // The result is ignored here on purpose of the flow: the read keeps the typed name, which
        // showFields would otherwise overwrite with the old one.
        readFields();
        fields_.useFigureCentre();
        showFields();
    });
    connect(origin, &QPushButton::clicked, this, [this] {
        readFields();
        fields_.useOrigin();
        // Rewrites the name and the three coordinates from fields_, so a text that could not be
        // read is replaced by the stored number.
        showFields();
    });
    colorAxisLabels(this);
    showFields();
}

// Takes what it can rather than stopping at the first bad field. With "1.5", "abc", "2" it stores
// X and Z, leaves the old Y in fields_, shows the message once and returns false. The name is
// stored in any case, even when empty.
bool QxCreateBlockDlg::readFields() {
    fields_.name = name_->text().toStdU16String();
    bool all = true;
    for (std::size_t a = 0; a < 3; ++a) {
        bool ok = false;
        const double value = reference_[a]->text().trimmed().toDouble(&ok);
        if (ok && std::isfinite(value))
            fields_.reference[a] = value;
        else
            all = false;
    }
    if (!all)
        showDialogMessage(this, numberMessage());
    return all;
}

void QxCreateBlockDlg::showFields() {
    name_->setText(QString::fromStdU16String(fields_.name));
    for (std::size_t a = 0; a < 3; ++a)
        reference_[a]->setText(QString::fromStdU16String(formatReal(fields_.reference[a], 8)));
}

// On a bad value the dialog stays open with the typed texts untouched, so the user can correct
// them. The good values are already in fields_ by then.
void QxCreateBlockDlg::accept() {
    if (!readFields())
        return;
    QDialog::accept();
}

// Returns true only on OK. The buttons and a failed OK change just the local `fields`, so a later
// cancel drops those changes too.
bool runCreateBlockDlg(QxCreateBlockForm& form, QWidget* parent) {
    QxCreateBlockFields fields(form.name, {form.basePoint[0], form.basePoint[1], form.basePoint[2]});
    QxCreateBlockDlg dialog(fields, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    form.name = fields.name;
    for (std::size_t a = 0; a < 3; ++a)
        form.basePoint[a] = fields.reference[a];
    return true;
}
