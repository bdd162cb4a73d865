#include "app/dialogs/QxAddPlaneDlg.h"

#include "commands/solids/QxAddPlaneForm.h"

QxAddPlaneDlg::QxAddPlaneDlg(QxAddPlaneForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddPlaneForm;
    setBody(placementAboveFields(QStringLiteral("中心"), {{QStringLiteral("横："), F::width},
                                          {QStringLiteral("縦："), F::length},
                                          {QStringLiteral("横の分割数："), F::acrossCount},
                                          {QStringLiteral("縦の分割数："), F::downCount}}));
}
