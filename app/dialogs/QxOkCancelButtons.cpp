/*
 * Creates OK and cancel buttons wired to a dialog, either in a button box or as a loose pair that
 * the dialog places itself.
 */
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/controls/QxDialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

QDialogButtonBox* makeOkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    // The names are the control ids in text form, by which the buttons can be found with
    // findChild.
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    // accept and reject are virtual: the dialog's own overrides run.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Both buttons are children of the dialog, which frees them; the returned struct owns nothing.
QxOkCancelPair makeOkCancelPair(QDialog* dialog, const QString& cancelText) {
    auto* ok = makeDefaultOkButton(dialog);
    auto* cancel = new QPushButton(cancelText, dialog);
    cancel->setObjectName(QStringLiteral("2"));
    // accept and reject are virtual: the dialog's own overrides run.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

// The column has no parent yet. The caller must add it to a layout, which then takes it over.
QVBoxLayout* okCancelColumn(const QxOkCancelPair& pair) {
    auto* column = new QVBoxLayout;
    column->addWidget(pair.ok);
    column->addWidget(pair.cancel);
    column->addStretch(1);
    return column;
}
