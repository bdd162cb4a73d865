#include "app/dialogs/QxDocumentRestructureDialogs.h"

#include "app/dialogs/QxDecomposeTextFigureDlg.h"

#include <memory>

namespace {

std::unique_ptr<QxDecomposeTextFigureDialogRunner> decomposeTextDialogRunner;

} // namespace

void installDocumentRestructureDialogs(QWidget* dialogParent) {
    decomposeTextDialogRunner = std::make_unique<QxDecomposeTextFigureDialogRunner>(dialogParent);
    installFormDialog<QxDecomposeTextFigureForm>(decomposeTextDialogRunner.get());
}

void removeDocumentRestructureDialogs() {
    installFormDialog<QxDecomposeTextFigureForm>(nullptr);
    decomposeTextDialogRunner.reset();
}
