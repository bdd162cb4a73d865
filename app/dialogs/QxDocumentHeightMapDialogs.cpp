#include "app/dialogs/QxDocumentHeightMapDialogs.h"

#include "app/dialogs/QxReduceMeshUnevennessDlg.h"

#include <memory>

namespace {

std::unique_ptr<QxReduceMeshUnevennessDialogRunner>& reduceUnevennessRunner() {
    static std::unique_ptr<QxReduceMeshUnevennessDialogRunner> runner;
    return runner;
}

} // namespace

void installDocumentHeightMapDialogs(QWidget* parent) {
    reduceUnevennessRunner() = std::make_unique<QxReduceMeshUnevennessDialogRunner>(parent);
    installFormDialog<QxReduceMeshUnevennessForm>(reduceUnevennessRunner().get());
}

void removeDocumentHeightMapDialogs() {
    installFormDialog<QxReduceMeshUnevennessForm>(nullptr);
    reduceUnevennessRunner().reset();
}
