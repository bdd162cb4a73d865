#include "app/dialogs/QxAddNurbsCircleDlg.h"

#include "commands/nurbs/QxAddNurbsCircleForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddNurbsCircleDlg::QxAddNurbsCircleDlg(QxAddNurbsCircleForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddNurbsCircleForm;
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("中心"), {F::centreX, F::centreY, F::centreZ}, 1670), 0, 0);
    body->addWidget(
        axisGroup(QStringLiteral("方向（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1676, true), 0, 1);
    body->addLayout(fieldGrid({{QStringLiteral("半径："), F::radius}}), 1, 0, 1, 2);
    setBody(body);
}
