/*
 * Installs the runner that shows the unevenness reduction dialog for its form, and removes it
 * again under the same pair of types.
 */
#include "app/dialogs/QxDocumentHeightMapDialogs.h"

#include "app/dialogs/QxInstalledFormDialog.h"
#include "app/dialogs/QxReduceMeshUnevennessDlg.h"

#include <memory>

void installDocumentHeightMapDialogs(QWidget* parent) {
    installFormDialogRunner<QxReduceMeshUnevennessForm, QxReduceMeshUnevennessDialogRunner>(parent);
}

void removeDocumentHeightMapDialogs() {
    removeFormDialogRunner<QxReduceMeshUnevennessForm, QxReduceMeshUnevennessDialogRunner>();
}
