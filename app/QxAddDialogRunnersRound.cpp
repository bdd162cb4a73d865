#include "app/QxAddDialogRunners.h"

#include "app/dialogs/QxAddRoundSolidDlgs.h"
#include "commands/QxAddCylinderForm.h"
#include "commands/QxAddDiscForm.h"
#include "commands/QxAddRoundedConeForm.h"
#include "commands/QxAddRoundedCylinderForm.h"
#include "commands/QxAddTruncatedConeForm.h"

void installRoundAddDialogs() {
    installAddDialog<QxAddCylinderForm, QxAddCylinderDlg>(32878);
    installAddDialog<QxAddRoundedCylinderForm, QxAddRoundedCylinderDlg>(33121);
    installAddDialog<QxAddRoundedConeForm, QxAddRoundedConeDlg>(33122);
    installAddDialog<QxAddTruncatedConeForm, QxAddTruncatedConeDlg>(32951);
    installAddDialog<QxAddDiscForm, QxAddDiscDlg>(32967);
}
