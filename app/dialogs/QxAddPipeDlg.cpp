/*
 * Builds the pipe dialog: placement, radii, height, division counts and the two cap boxes. The
 * label of the radial count is kept in step with its edit, each click on a cap box asking the form
 * whether that field is enabled.
 */
#include "app/dialogs/QxAddPipeDlg.h"

#include "commands/solids/QxAddPipeForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QxAddPipeDlg::QxAddPipeDlg(QxAddPipeForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddPipeForm;
    QGridLayout* body = placementBody(QStringLiteral("原点"), AnglesPlace::beside);
    auto* values = fieldGrid({{QStringLiteral("外径："), F::outerRadius},
                              {QStringLiteral("内径："), F::innerRadius},
                              {QStringLiteral("高さ："), F::height},
                              {QStringLiteral("分割数："), F::aroundCount},
                              {QStringLiteral("縦の分割数："), F::verticalCount}});
    // Added by hand, unlike the five rows above (0 to 4), because its pointer is needed later to
    // enable or disable it.
    QLabel* radialLabel = label(QStringLiteral("半径の分割数："), 2174);
    values->addWidget(radialLabel, 5, 0);
    values->addWidget(field(F::radialCount), 5, 1);
    values->addWidget(field(F::top, QStringLiteral("上面")), 6, 0);
    values->addWidget(field(F::bottom, QStringLiteral("下面")), 6, 1);
    body->addLayout(values, 1, 0, 1, 2);
    setBody(body);

    // Label 2174 follows edit 1583, which the form enables while a cap is made.
    auto followCount = [radialLabel, &form] { radialLabel->setEnabled(form.isEnabled(F::radialCount)); };
    // The boxes are found by id, so they must already exist. Qt calls slots in the order of
    // connection, so followCount runs after any handler connected to these boxes earlier.
    for (const int id : {F::top, F::bottom})
        connect(findChild<QCheckBox*>(QString::number(id)), &QCheckBox::clicked, this, followCount);
    // Sets the label's first state, before any click.
    followCount();
}
