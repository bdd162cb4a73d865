/*
 * Adds one row for the choice of solid to the grid from sizedPlacementBody and passes that grid to
 * setBody.
 */
#include "app/dialogs/QxAddRegularPolyhedronDlg.h"

#include "commands/solids/QxAddRegularPolyhedronForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QxAddRegularPolyhedronDlg::QxAddRegularPolyhedronDlg(QxAddRegularPolyhedronForm& form, QxMaterialChooser* chooser,
                                                     QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddRegularPolyhedronForm;
    QGridLayout* body = sizedPlacementBody();
    auto* kind = new QGridLayout;
    kind->addWidget(label(QStringLiteral("種類：")), 0, 0);
    // One string carries the five choices, split at the line breaks, with 正4面体 first.
    kind->addWidget(field(F::kind, QStringLiteral("正4面体\n正6面体\n正8面体\n正12面体\n正20面体")), 0, 1);
    body->addLayout(kind, 1, 1);
    setBody(body);
}
