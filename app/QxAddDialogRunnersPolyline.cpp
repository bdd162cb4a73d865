/*
 * Ties four form types, three polyline shapes and the fractal mountain, to their dialog types
 * through installAddDialog, each with its own number.
 */
#include "app/QxAddDialogRunners.h"

#include "app/dialogs/QxAddFractalMountainDlg.h"
#include "app/dialogs/QxAddPolylineDlgs.h"
#include "commands/QxAddFractalMountainForm.h"
#include "commands/QxAddPolylineForms.h"

void installPolylineAddDialogs() {
    installAddDialog<QxAddStarForm, QxAddStarDlg>(33118);
    installAddDialog<QxAddSpiralForm, QxAddSpiralDlg>(32994);
    installAddDialog<QxAddRectangleForm, QxAddRectangleDlg>(33072);
    installAddDialog<QxAddFractalMountainForm, QxAddFractalMountainDlg>(32989);
}
