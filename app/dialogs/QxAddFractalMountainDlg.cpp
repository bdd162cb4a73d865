#include "app/dialogs/QxAddFractalMountainDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "commands/QxAddFractalMountainForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QxAddFractalMountainDlg::QxAddFractalMountainDlg(QxAddFractalMountainForm& form, QxMaterialChooser* chooser,
                                                 QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddFractalMountainForm;
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("中心"), {F::centreX, F::centreY, F::centreZ}, 1670), 0, 0);
    body->addWidget(
        axisGroup(QStringLiteral("方向（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1673, true), 0, 1);
    body->addWidget(axisGroup(QStringLiteral("大きさ"), {F::sizeX, F::sizeY, F::sizeZ}, 1676), 1, 0);

    auto* divisions = new QGroupBox(QStringLiteral("分割数"), this);
    auto* divisionGrid = new QGridLayout(divisions);
    const std::pair<QString, int> counts[] = {{QStringLiteral("横："), F::columns}, {QStringLiteral("縦："), F::rows}};
    int row = 0;
    for (const auto& [text, id] : counts) {
        QLabel* countLabel = label(text);
        countLabel->setParent(divisions);
        QWidget* control = field(id);
        control->setParent(divisions);
        divisionGrid->addWidget(countLabel, row, 0);
        divisionGrid->addWidget(control, row, 1);
        ++row;
    }
    body->addWidget(divisions, 1, 1);

    auto* own = fieldGrid({{QStringLiteral("底の高さ："), F::baseHeight}});
    own->addWidget(field(F::triangleMesh, QStringLiteral("三角形メッシュで作成")), 1, 0, 1, 2);
    body->addLayout(own, 2, 0, 1, 2);
    // The floor's edit takes any text; OK reads it as a number.
    if (auto* floorEdit = findChild<Qx3DViewInputEdit*>(QString::number(F::baseHeight)))
        floorEdit->valueKind = QxInputEdit::Text;
    setBody(body);
}
