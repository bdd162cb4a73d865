/*
 * Installs the runners of the partial subdivision and bevel forms and removes them in reverse
 * order. The subdivision needs its own runner here because its dialog is built without the form
 * and the results are copied over afterwards.
 */
#include "app/dialogs/QxDocumentMeshEditDialogs.h"

#include "app/dialogs/QxBevelDlg.h"
#include "app/dialogs/QxInstalledFormDialog.h"
#include "app/dialogs/QxPartialSubdivisionDlg.h"

namespace {

// Dialog 233 keeps its values itself; a confirmed run hands them to the form.
class MeshEditPartialSubdivisionRunner : public QxFormDialog<QxPartialSubdivisionForm> {
public:
    explicit MeshEditPartialSubdivisionRunner(QWidget* parent) : parent_(parent) {}
    // The form is written only after OK; a cancelled dialog returns false and leaves its values as
    // they were.
    bool run(QxPartialSubdivisionForm& form) override {
        QxPartialSubdivisionDlg dialog(parent_);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        form.subdivisionMode = dialog.subdivisionMode();
        form.subdivisionAngle = dialog.subdivisionAngle();
        form.subdivideSurroundings = dialog.subdivideSurroundings();
        return true;
    }

private:
    // Not owned; it has to outlive every run of this runner, which passes it to a new dialog each
    // time.
    QWidget* parent_;
};

} // namespace

void installDocumentMeshEditDialogs(QWidget* dialogParent) {
    installFormDialogRunner<QxPartialSubdivisionForm, MeshEditPartialSubdivisionRunner>(
        dialogParent);
    installFormDialogRunner<QxBevelForm, QxBevelDialogRunner>(dialogParent);
}

void removeDocumentMeshEditDialogs() {
    removeFormDialogRunner<QxBevelForm, QxBevelDialogRunner>();
    removeFormDialogRunner<QxPartialSubdivisionForm, MeshEditPartialSubdivisionRunner>();
}
