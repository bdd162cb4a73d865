/*
 * Builds the body of the fractal mountain dialog on top of QxAddFigureDlg. The placement comes
 * first, then the size group beside the division counts, then the base height with the mesh box.
 */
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
    // The angles stand beside the centre, so the body has two columns; the dialog's own groups
    // start at row 1.
    QGridLayout* body = placementBody(QStringLiteral("中心"), AnglesPlace::beside, 1673);
    body->addWidget(axisGroup(QStringLiteral("大きさ"), {F::sizeX, F::sizeY, F::sizeZ}, 1676), 1, 0);

    body->addWidget(
        fieldGroup(QStringLiteral("分割数"), {{QStringLiteral("横："), F::columns}, {QStringLiteral("縦："), F::rows}}),
        1, 1);

    // The base height edit must exist before the lookup below, which finds it by its id as object
    // name.
    auto* own = fieldGrid({{QStringLiteral("底の高さ："), F::baseHeight}});
    own->addWidget(field(F::triangleMesh, QStringLiteral("三角形メッシュで作成")), 1, 0, 1, 2);
    body->addLayout(own, 2, 0, 1, 2);
    // The floor's edit takes any text; OK reads it as a number.
    if (auto* floorEdit = findChild<Qx3DViewInputEdit*>(QString::number(F::baseHeight)))
        floorEdit->valueKind = QxInputEdit::Text;
    setBody(body);
}
