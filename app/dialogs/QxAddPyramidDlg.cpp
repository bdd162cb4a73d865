#include "app/dialogs/QxAddPyramidDlg.h"

#include "commands/solids/QxAddPyramidForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddPyramidDlg::QxAddPyramidDlg(QxAddPyramidForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddPyramidForm;
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("原点"), {F::originX, F::originY, F::originZ}, 1670), 0, 0);
    body->addWidget(
        axisGroup(QStringLiteral("方向（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1676, true), 0, 1);
    auto* baseGroup = new QGroupBox(QStringLiteral("底面"), this);
    auto* baseGrid = fieldGrid({{QStringLiteral("横："), F::width}, {QStringLiteral("縦："), F::depth}});
    baseGroup->setLayout(baseGrid);
    body->addWidget(baseGroup, 1, 0);
    auto* values = fieldGrid({{QStringLiteral("高さ："), F::height},
                              {QStringLiteral("縦の分割数："), F::verticalCount},
                              {QStringLiteral("底辺の分割数："), F::baseCount}});
    values->addWidget(field(F::base, QStringLiteral("底面")), 3, 1);
    body->addLayout(values, 1, 1);
    setBody(body);
}
