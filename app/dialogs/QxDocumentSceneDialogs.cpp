#include "app/dialogs/QxDocumentSceneDialogs.h"

#include "app/dialogs/QxDrawingPlaneGridSetupDlg.h"
#include "app/dialogs/QxFit3DCursorToFiguresDlg.h"
#include "commands/document/QxCommandDialogs.h"

#include <memory>

namespace {

struct DocumentSceneDialogRunners {
    explicit DocumentSceneDialogRunners(QWidget* parent) : fit(parent), grid(parent) {}
    QxFit3DCursorDialogRunner fit;
    QxDrawingPlaneGridDialogRunner grid;
};

std::unique_ptr<DocumentSceneDialogRunners>& documentSceneRunners() {
    static std::unique_ptr<DocumentSceneDialogRunners> runners;
    return runners;
}

} // namespace

void installDocumentSceneDialogs(QWidget* dialogParent) {
    std::unique_ptr<DocumentSceneDialogRunners>& runners = documentSceneRunners();
    runners = std::make_unique<DocumentSceneDialogRunners>(dialogParent);
    installFormDialog<QxFit3DCursorForm>(&runners->fit);
    installFormDialog<QxDrawingPlaneGridForm>(&runners->grid);
}

void removeDocumentSceneDialogs() {
    installFormDialog<QxFit3DCursorForm>(nullptr);
    installFormDialog<QxDrawingPlaneGridForm>(nullptr);
    documentSceneRunners().reset();
}
