/*
 * Ties eight metaball form types to their dialog types through installAddDialog, each pair with
 * its own number.
 */
#include "app/QxAddDialogRunners.h"

#include "app/dialogs/QxAddMetaballDlg.h"
#include "commands/QxAddMetaballForm.h"

void installMetaballAddDialogs() {
    installAddDialog<QxAddMetaBallForm, QxAddMetaBallDlg>(33042);
    installAddDialog<QxAddMetaEllipsoidForm, QxAddMetaEllipsoidDlg>(33046);
    // The numbers follow no order (33074 stands before 33073, and 33048 comes last), so none can
    // be derived from its neighbours.
    installAddDialog<QxAddMetaTorusForm, QxAddMetaTorusDlg>(33074);
    installAddDialog<QxAddMetaBoxForm, QxAddMetaBoxDlg>(33073);
    installAddDialog<QxAddMetaCylinderForm, QxAddMetaCylinderDlg>(33119);
    installAddDialog<QxAddMetaPyramidForm, QxAddMetaPyramidDlg>(33218);
    installAddDialog<QxAddMetaConeForm, QxAddMetaConeDlg>(33219);
    installAddDialog<QxAddMetaLineForm, QxAddMetaLineDlg>(33048);
}
