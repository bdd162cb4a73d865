/*
 * Installs the dialog runner of the vertex alignment form and removes it again, naming the same
 * form and runner types in both calls.
 */
#include "app/dialogs/QxDocumentCrossingsDialogs.h"

#include "app/dialogs/QxAlignVerticesDlg.h"
#include "app/dialogs/QxInstalledFormDialog.h"

#include <memory>

void installDocumentCrossingsDialogs(QWidget* parent) {
    installFormDialogRunner<QxAlignVerticesForm, QxAlignVerticesDialogRunner>(parent);
}

void removeDocumentCrossingsDialogs() {
    removeFormDialogRunner<QxAlignVerticesForm, QxAlignVerticesDialogRunner>();
}
