#include "app/dialogs/QxAddTorusDlg.h"

#include "commands/solids/QxAddTorusForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddTorusDlg::QxAddTorusDlg(QxAddTorusForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddTorusForm;
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("中心"), {F::centreX, F::centreY, F::centreZ}, 1670), 0, 0);
    body->addWidget(
        axisGroup(QStringLiteral("方向（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1676, true), 0, 1);
    body->addLayout(fieldGrid({{QStringLiteral("内径："), F::inner},
                               {QStringLiteral("外径："), F::outer},
                               {QStringLiteral("分割数（大きい円）："), F::ringCount},
                               {QStringLiteral("分割数（小さい円）："), F::tubeCount}}),
                    1, 0, 1, 2);
    setBody(body);
}
