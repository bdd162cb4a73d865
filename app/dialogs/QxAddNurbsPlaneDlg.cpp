#include "app/dialogs/QxAddNurbsPlaneDlg.h"

#include "commands/nurbs/QxAddNurbsPlaneForm.h"

QxAddNurbsPlaneDlg::QxAddNurbsPlaneDlg(QxAddNurbsPlaneForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddNurbsPlaneForm;
    setBody(placementAboveFields(QStringLiteral("中心"), {{QStringLiteral("横："), F::width},
                                          {QStringLiteral("縦："), F::length},
                                          {QStringLiteral("横の分割数："), F::countX},
                                          {QStringLiteral("縦の分割数："), F::countY}}));
}
