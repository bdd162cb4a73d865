/*
 * Builds the NURBS circle dialog from the shared placement layout with a single radius field below
 * it; the base class does the rest.
 */
#include "app/dialogs/QxAddNurbsCircleDlg.h"

#include "commands/nurbs/QxAddNurbsCircleForm.h"

QxAddNurbsCircleDlg::QxAddNurbsCircleDlg(QxAddNurbsCircleForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddNurbsCircleForm;
    setBody(placementAboveFields(QStringLiteral("中心"), {{QStringLiteral("半径："), F::radius}}));
}
