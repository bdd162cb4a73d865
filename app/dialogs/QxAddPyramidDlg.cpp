/*
 * Arranges the pyramid's fields in the grid that placementBody returns and passes the finished
 * grid to setBody. Field ids of the form link the widgets to its values.
 */
#include "app/dialogs/QxAddPyramidDlg.h"

#include "commands/solids/QxAddPyramidForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddPyramidDlg::QxAddPyramidDlg(QxAddPyramidForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddPyramidForm;
    QGridLayout* body = placementBody(QStringLiteral("原点"), AnglesPlace::beside);
    body->addWidget(
        fieldGroup(QStringLiteral("底面"), {{QStringLiteral("横："), F::width}, {QStringLiteral("縦："), F::depth}}), 1,
        0);
    auto* values = fieldGrid({{QStringLiteral("高さ："), F::height},
                              {QStringLiteral("縦の分割数："), F::verticalCount},
                              {QStringLiteral("底辺の分割数："), F::baseCount}});
    // The three entries above take rows 0 to 2, so this field goes in row 3.
    values->addWidget(field(F::base, QStringLiteral("底面")), 3, 1);
    body->addLayout(values, 1, 1);
    setBody(body);
}
