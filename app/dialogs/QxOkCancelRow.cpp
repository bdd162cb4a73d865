#include "app/dialogs/QxOkCancelRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QxOkCancelRow makeOkCancelRow(QDialog* dialog, const QString& cancelText) {
    QxOkCancelRow row;
    row.ok = new QPushButton(QStringLiteral("OK"), dialog);
    row.ok->setObjectName(QStringLiteral("1"));
    row.ok->setDefault(true);
    row.cancel = new QPushButton(cancelText, dialog);
    row.cancel->setObjectName(QStringLiteral("2"));
    row.cancel->setAutoDefault(false);
    row.layout = new QHBoxLayout;
    row.layout->addStretch();
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    // accept and reject are virtual: the dialog's own overrides run.
    QObject::connect(row.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(row.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}
