/*
 * Puts a label, the caller's swatch and two new buttons into one horizontal row and connects
 * nothing.
 */
#include "app/dialogs/QxColourRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QxColourRow makeColourRow(QWidget* dialog, QWidget* swatch, bool hasChooser) {
    // Replaces whatever object name the caller gave the swatch.
    swatch->setObjectName(QStringLiteral("1034"));
    auto* change = new QPushButton(QStringLiteral("変更..."), dialog);
    change->setObjectName(QStringLiteral("1031"));
    auto* choose = new QPushButton(QStringLiteral("材質..."), dialog);
    choose->setObjectName(QStringLiteral("1036"));
    choose->setEnabled(hasChooser);
    // Made without a parent; the layout it is added to takes it over.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("色："), dialog));
    row->addWidget(swatch);
    row->addWidget(change);
    row->addWidget(choose);
    row->addStretch(1);
    return {row, change, choose};
}
