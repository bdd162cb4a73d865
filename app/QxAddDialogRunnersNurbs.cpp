/*
 * Installs the dialogs of eight NURBS forms through installAddDialog, and separately the group
 * chooser, whose runner object is made and queued for removal here.
 */
#include "app/QxAddDialogRunners.h"

#include "app/dialogs/QxAddNurbsCircleDlg.h"
#include "app/dialogs/QxAddNurbsPlaneDlg.h"
#include "app/dialogs/QxAddNurbsSolidDlg.h"
#include "app/dialogs/QxAddToGroupDlg.h"
#include "commands/QxAddToGroupForm.h"
#include "commands/nurbs/QxAddNurbsCircleForm.h"
#include "commands/nurbs/QxAddNurbsPlaneForm.h"
#include "commands/nurbs/QxAddNurbsSolidForms.h"

void installNurbsAddDialogs() {
    installAddDialog<QxAddNurbsCircleForm, QxAddNurbsCircleDlg>(33077);
    installAddDialog<QxAddNurbsSphereForm, QxAddNurbsSphereDlg>(33078);
    installAddDialog<QxAddNurbsTorusForm, QxAddNurbsTorusDlg>(33081);
    installAddDialog<QxAddNurbsBoxForm, QxAddNurbsBoxDlg>(33109);
    installAddDialog<QxAddNurbsCylinderForm, QxAddNurbsCylinderDlg>(33110);
    installAddDialog<QxAddNurbsConeForm, QxAddNurbsConeDlg>(33111);
    installAddDialog<QxAddNurbsPyramidForm, QxAddNurbsPyramidDlg>(33112);
    installAddDialog<QxAddNurbsPlaneForm, QxAddNurbsPlaneDlg>(33233);
}

void installGroupChooserDialog() {
    // Static because installFormDialog is given its address, which has to stay valid after this
    // function returns.
    static QxAddToGroupDialogRunner runner;
    installFormDialog<QxAddToGroupForm>(&runner);
    // Queues the matching step for removeAddDialogs: it installs null in place of the runner's
    // address.
    addAddDialogRemover([] { installFormDialog<QxAddToGroupForm>(nullptr); });
}
