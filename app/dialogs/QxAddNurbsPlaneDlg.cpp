/*
 * Builds the NURBS plane dialog from the shared rectangle layout, passing its two lengths and two
 * division counts.
 */
#include "app/dialogs/QxAddNurbsPlaneDlg.h"

#include "commands/nurbs/QxAddNurbsPlaneForm.h"

QxAddNurbsPlaneDlg::QxAddNurbsPlaneDlg(QxAddNurbsPlaneForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddNurbsPlaneForm;
    setBody(placementAboveRectangle(F::width, F::length, F::countX, F::countY));
}
