/*
 * Installs the runners for dividing lines and for chamfering with a common parent widget, and
 * removes them in reverse order. Each removal names the same form and runner types as its
 * installation.
 */
#include "app/dialogs/QxDocumentPolylineDialogs.h"

#include "app/dialogs/QxChamferDlg.h"
#include "app/dialogs/QxDivideLinesDlg.h"
#include "app/dialogs/QxInstalledFormDialog.h"

void installDocumentPolylineDialogs(QWidget* dialogParent) {
    installFormDialogRunner<QxDivideLinesForm, QxDivideLinesDialogRunner>(dialogParent);
    installFormDialogRunner<QxChamferForm, QxChamferDialogRunner>(dialogParent);
}

void removeDocumentPolylineDialogs() {
    removeFormDialogRunner<QxChamferForm, QxChamferDialogRunner>();
    removeFormDialogRunner<QxDivideLinesForm, QxDivideLinesDialogRunner>();
}
