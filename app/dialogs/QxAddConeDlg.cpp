/*
 * Lays out the cone dialog: centre and angles on the left, radius, height and three division
 * counts on the right, and the base option below them.
 */
#include "app/dialogs/QxAddConeDlg.h"

#include "commands/QxAddConeForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddConeDlg::QxAddConeDlg(QxAddConeForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddConeForm;
    auto* divisions = new QGroupBox(QStringLiteral("分割数"), this);
    QGridLayout* counts = fieldGrid({{QStringLiteral("円周："), F::around},
                                     {QStringLiteral("縦："), F::alongSide},
                                     {QStringLiteral("底辺の半径："), F::rings}});
    // fieldGrid makes its controls children of the dialog; setLayout moves them into the group
    // box.
    divisions->setLayout(counts);
    auto* body = new QGridLayout;
    body->addWidget(centreGroup(QStringLiteral("原点")), 0, 0);
    body->addLayout(fieldGrid({{QStringLiteral("半径："), F::radius}, {QStringLiteral("高さ："), F::height}}), 0,
                    1);
    body->addWidget(angleGroup(1673), 1, 0);
    body->addWidget(divisions, 1, 1);
    body->addWidget(field(F::base, QStringLiteral("下面")), 2, 1);
    setBody(body);
}
