/*
 * Builds the plane dialog from the shared rectangle layout with two lengths and two division
 * counts.
 */
#include "app/dialogs/QxAddPlaneDlg.h"

#include "commands/solids/QxAddPlaneForm.h"

QxAddPlaneDlg::QxAddPlaneDlg(QxAddPlaneForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddPlaneForm;
    setBody(placementAboveRectangle(F::width, F::length, F::acrossCount, F::downCount));
}
