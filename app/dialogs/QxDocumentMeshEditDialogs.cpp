#include "app/dialogs/QxDocumentMeshEditDialogs.h"

#include "app/dialogs/QxBevelDlg.h"
#include "app/dialogs/QxPartialSubdivisionDlg.h"

#include <memory>

namespace {

// Dialog 233 keeps its values itself; a confirmed run hands them to the form.
class MeshEditPartialSubdivisionRunner : public QxFormDialog<QxPartialSubdivisionForm> {
public:
    explicit MeshEditPartialSubdivisionRunner(QWidget* parent) : parent_(parent) {}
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
    QWidget* parent_;
};

struct MeshEditDialogRunners {
    explicit MeshEditDialogRunners(QWidget* parent) : subdivision(parent), bevel(parent) {}
    MeshEditPartialSubdivisionRunner subdivision;
    QxBevelDialogRunner bevel;
};

std::unique_ptr<MeshEditDialogRunners> meshEditDialogRunners;

} // namespace

void installDocumentMeshEditDialogs(QWidget* dialogParent) {
    meshEditDialogRunners = std::make_unique<MeshEditDialogRunners>(dialogParent);
    installFormDialog<QxPartialSubdivisionForm>(&meshEditDialogRunners->subdivision);
    installFormDialog<QxBevelForm>(&meshEditDialogRunners->bevel);
}

void removeDocumentMeshEditDialogs() {
    installFormDialog<QxBevelForm>(nullptr);
    installFormDialog<QxPartialSubdivisionForm>(nullptr);
    meshEditDialogRunners.reset();
}
