/*
 * Builds one dialog body for six NURBS solids. The form's kind picks the title of the position
 * group and the size fields, which go under the shared placement. Nothing is kept afterwards,
 * since the constructor is the only code.
 */
#include "app/dialogs/QxAddNurbsSolidDlg.h"

#include "commands/nurbs/QxAddNurbsSolidForms.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddNurbsSolidDlg::QxAddNurbsSolidDlg(QxAddNurbsSolidForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddNurbsSolidForm;
    using Kind = F::Kind;
    const Kind kind = form.kind();
    // These three solids are placed by their origin and the others by their centre: a cone gets
    // "原点", a torus "中心".
    const bool onBase = kind == Kind::cone || kind == Kind::cylinder || kind == Kind::pyramid;
    QGridLayout* body =
        placementBody(onBase ? QStringLiteral("原点") : QStringLiteral("中心"), AnglesPlace::beside);
    // Each case fills row 1 across both columns, because the position and the angles share row 0.
    switch (kind) {
    case Kind::sphere:
        body->addLayout(fieldGrid({{QStringLiteral("半径："), QxAddNurbsSphereForm::radius}}), 1, 0, 1, 2);
        break;
    case Kind::torus:
        body->addLayout(fieldGrid({{QStringLiteral("内径："), QxAddNurbsTorusForm::inner},
                                   {QStringLiteral("外径："), QxAddNurbsTorusForm::outer}}),
                        1, 0, 1, 2);
        break;
    case Kind::cone:
    // The cylinder takes its field ids from the cone's form, so both forms must keep radius and
    // height under the same ids.
    case Kind::cylinder:
        body->addLayout(fieldGrid({{QStringLiteral("半径："), QxAddNurbsConeForm::radius},
                                   {QStringLiteral("高さ："), QxAddNurbsConeForm::height}}),
                        1, 0, 1, 2);
        break;
    case Kind::box:
        body->addWidget(axisGroup(QStringLiteral("大きさ"),
                                  {QxAddNurbsBoxForm::sizeX, QxAddNurbsBoxForm::sizeY, QxAddNurbsBoxForm::sizeZ},
                                  1673),
                        1, 0, 1, 2);
        break;
    case Kind::pyramid:
        body->addLayout(fieldGrid({{QStringLiteral("底面の一辺："), QxAddNurbsPyramidForm::side},
                                   {QStringLiteral("高さ："), QxAddNurbsPyramidForm::height}}),
                        1, 0, 1, 2);
        break;
    }
    setBody(body);
}
