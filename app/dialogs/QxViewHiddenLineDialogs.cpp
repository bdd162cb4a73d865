#include "app/dialogs/QxViewHiddenLineDialogs.h"

#include "app/dialogs/QxHiddenLineDlg.h"

#include <memory>

namespace {

std::unique_ptr<QxHiddenLineDialogRunner>& viewHiddenLineRunner() {
    static std::unique_ptr<QxHiddenLineDialogRunner> runner;
    return runner;
}

} // namespace

void installViewHiddenLineDialogs(QWidget* dialogParent) {
    viewHiddenLineRunner() = std::make_unique<QxHiddenLineDialogRunner>(dialogParent);
    installFormDialog<QxHiddenLineForm>(viewHiddenLineRunner().get());
}

void removeViewHiddenLineDialogs() {
    installFormDialog<QxHiddenLineForm>(nullptr);
    viewHiddenLineRunner().reset();
}
