/*
 * Gives an option dialog its window style and a frame with OK and Cancel beside the content, both
 * wired to the dialog's own accept and reject.
 */
#include "app/dialogs/QxOptionDialogLayout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void setUpOptionDialog(QDialog* dialog, const QString& title) {
    dialog->setWindowFlags(Qt::Tool);
    dialog->setWindowTitle(title);
    dialog->setModal(false);
}

void addOkCancel(QDialog* dialog, QLayout* content) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), dialog);
    cancel->setObjectName(QStringLiteral("2"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    // Constructing the layout on the dialog installs it there, so the dialog must not already have
    // a layout; stretch 1 gives spare width to the content.
    auto* top = new QHBoxLayout(dialog);
    top->addLayout(content, 1);
    top->addLayout(buttons);
}
