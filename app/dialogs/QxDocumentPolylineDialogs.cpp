#include "app/dialogs/QxDocumentPolylineDialogs.h"

#include "app/dialogs/QxChamferDlg.h"
#include "app/dialogs/QxDivideLinesDlg.h"

#include <memory>

namespace {

struct PolylineDialogRunners {
    explicit PolylineDialogRunners(QWidget* parent) : divide(parent), chamfer(parent) {}
    QxDivideLinesDialogRunner divide;
    QxChamferDialogRunner chamfer;
};

std::unique_ptr<PolylineDialogRunners> polylineDialogRunners;

} // namespace

void installDocumentPolylineDialogs(QWidget* dialogParent) {
    polylineDialogRunners = std::make_unique<PolylineDialogRunners>(dialogParent);
    installFormDialog<QxDivideLinesForm>(&polylineDialogRunners->divide);
    installFormDialog<QxChamferForm>(&polylineDialogRunners->chamfer);
}

void removeDocumentPolylineDialogs() {
    installFormDialog<QxChamferForm>(nullptr);
    installFormDialog<QxDivideLinesForm>(nullptr);
    polylineDialogRunners.reset();
}
