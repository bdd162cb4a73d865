#include "app/dialogs/QxAddNurbsPlaneDlg.h"

#include "commands/nurbs/QxAddNurbsPlaneForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddNurbsPlaneDlg::QxAddNurbsPlaneDlg(QxAddNurbsPlaneForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddNurbsPlaneForm;
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("中心"), {F::centreX, F::centreY, F::centreZ}, 1670), 0, 0);
    body->addWidget(
        axisGroup(QStringLiteral("方向（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1676, true), 0, 1);
    body->addLayout(fieldGrid({{QStringLiteral("横："), F::width},
                               {QStringLiteral("縦："), F::length},
                               {QStringLiteral("横の分割数："), F::countX},
                               {QStringLiteral("縦の分割数："), F::countY}}),
                    1, 0, 1, 2);
    setBody(body);
}
