/*
 * Ties seven solid form types to their dialog types through installAddDialog. The entries do not
 * depend on one another, and each carries its own number.
 */
#include "app/QxAddDialogRunners.h"

#include "app/dialogs/QxAddPipeDlg.h"
#include "app/dialogs/QxAddPlaneDlg.h"
#include "app/dialogs/QxAddPyramidDlg.h"
#include "app/dialogs/QxAddRegularPolyhedronDlg.h"
#include "app/dialogs/QxAddRoundedBoxDlg.h"
#include "app/dialogs/QxAddSphereDlg.h"
#include "app/dialogs/QxAddTorusDlg.h"
#include "commands/solids/QxAddPipeForm.h"
#include "commands/solids/QxAddPlaneForm.h"
#include "commands/solids/QxAddPyramidForm.h"
#include "commands/solids/QxAddRegularPolyhedronForm.h"
#include "commands/solids/QxAddRoundedBoxForm.h"
#include "commands/solids/QxAddSphereForm.h"
#include "commands/solids/QxAddTorusForm.h"

// The form is the first template argument and the dialog the second. Both types are named here, so
// another entry needs the headers of both besides its own line.
void installSolidAddDialogs() {
    installAddDialog<QxAddSphereForm, QxAddSphereDlg>(32875);
    installAddDialog<QxAddPyramidForm, QxAddPyramidDlg>(32879);
    installAddDialog<QxAddTorusForm, QxAddTorusDlg>(32881);
    installAddDialog<QxAddPipeForm, QxAddPipeDlg>(32952);
    installAddDialog<QxAddRoundedBoxForm, QxAddRoundedBoxDlg>(32972);
    installAddDialog<QxAddPlaneForm, QxAddPlaneDlg>(33004);
    installAddDialog<QxAddRegularPolyhedronForm, QxAddRegularPolyhedronDlg>(33204);
}
