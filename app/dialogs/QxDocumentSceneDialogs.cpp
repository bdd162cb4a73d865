/*
 * Installs the runners of the 3D cursor fit and the drawing plane grid with one common parent, and
 * removes both again. A runner added to the install function needs a matching line in the remove
 * function.
 */
#include "app/dialogs/QxDocumentSceneDialogs.h"

#include "app/dialogs/QxDrawingPlaneGridSetupDlg.h"
#include "app/dialogs/QxFit3DCursorToFiguresDlg.h"
#include "app/dialogs/QxInstalledFormDialog.h"
#include "commands/document/QxCommandDialogs.h"

void installDocumentSceneDialogs(QWidget* dialogParent) {
    installFormDialogRunner<QxFit3DCursorForm, QxFit3DCursorDialogRunner>(dialogParent);
    installFormDialogRunner<QxDrawingPlaneGridForm, QxDrawingPlaneGridDialogRunner>(dialogParent);
}

void removeDocumentSceneDialogs() {
    removeFormDialogRunner<QxFit3DCursorForm, QxFit3DCursorDialogRunner>();
    removeFormDialogRunner<QxDrawingPlaneGridForm, QxDrawingPlaneGridDialogRunner>();
}
