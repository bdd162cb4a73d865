/*
 * Installs one dialog, tying its form type to its window type.
 */
#include "app/QxAddDialogRunners.h"

#include "app/dialogs/QxAddLightDlg.h"
#include "commands/QxAddLightForm.h"

void installLightAddDialogs() {
    installAddDialog<QxAddLightForm, QxAddLightDlg>(32953);
}
