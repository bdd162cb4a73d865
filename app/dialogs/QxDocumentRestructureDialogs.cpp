/*
 * Installs the runner of the text decomposition form with the given dialog parent, and removes it
 * by the same form and runner types.
 */
#include "app/dialogs/QxDocumentRestructureDialogs.h"

#include "app/dialogs/QxDecomposeTextFigureDlg.h"
#include "app/dialogs/QxInstalledFormDialog.h"

#include <memory>

void installDocumentRestructureDialogs(QWidget* dialogParent) {
    installFormDialogRunner<QxDecomposeTextFigureForm, QxDecomposeTextFigureDialogRunner>(
        dialogParent);
}

void removeDocumentRestructureDialogs() {
    removeFormDialogRunner<QxDecomposeTextFigureForm, QxDecomposeTextFigureDialogRunner>();
}
