/*
 * Puts the rounded box's division counts and rounding radius into the grid from
 * sizedPlacementBody, then passes it to setBody. The rounding count joins the group of the axis
 * counts.
 */
#include "app/dialogs/QxAddRoundedBoxDlg.h"

#include "commands/solids/QxAddRoundedBoxForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QxAddRoundedBoxDlg::QxAddRoundedBoxDlg(QxAddRoundedBoxForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddRoundedBoxForm;
    QGridLayout* body = sizedPlacementBody();
    QGroupBox* counts = axisGroup(QStringLiteral("分割数"), {F::countX, F::countY, F::countZ}, 1679);
    // The cast holds only while axisGroup gives its box a QGridLayout.
    auto* countGrid = static_cast<QGridLayout*>(counts->layout());
    QLabel* rounding = label(QStringLiteral("角丸め："));
    // A layout places children of its own widget, so both move into the group box before joining
    // its grid in row 3, below the three axes.
    rounding->setParent(counts);
    QWidget* roundingEdit = field(F::roundingCount);
    roundingEdit->setParent(counts);
    countGrid->addWidget(rounding, 3, 0);
    countGrid->addWidget(roundingEdit, 3, 1);
    body->addWidget(counts, 1, 1);
    body->addLayout(fieldGrid({{QStringLiteral("丸め半径："), F::radius}}), 2, 0, 1, 2);
    setBody(body);
}
