/*
 * Puts the wired OK and cancel pair into a parentless row whose leading stretch pushes both to the
 * right; the caller has to insert that row into its own layout.
 */
#include "app/dialogs/QxOkCancelRow.h"

#include "app/dialogs/QxOkCancelButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

QxOkCancelRow makeOkCancelRow(QDialog* dialog, const QString& cancelText) {
    const QxOkCancelPair pair = makeOkCancelPair(dialog, cancelText);
    pair.cancel->setAutoDefault(false);
    auto* layout = new QHBoxLayout;
    layout->addStretch();
    layout->addWidget(pair.ok);
    layout->addWidget(pair.cancel);
    return {layout, pair.ok, pair.cancel};
}
