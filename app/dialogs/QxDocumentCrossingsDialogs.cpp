#include "app/dialogs/QxDocumentCrossingsDialogs.h"

#include "app/dialogs/QxAlignVerticesDlg.h"

#include <memory>

namespace {

std::unique_ptr<QxAlignVerticesDialogRunner>& alignVerticesRunner() {
    static std::unique_ptr<QxAlignVerticesDialogRunner> runner;
    return runner;
}

} // namespace

void installDocumentCrossingsDialogs(QWidget* parent) {
    alignVerticesRunner() = std::make_unique<QxAlignVerticesDialogRunner>(parent);
    installFormDialog<QxAlignVerticesForm>(alignVerticesRunner().get());
}

void removeDocumentCrossingsDialogs() {
    installFormDialog<QxAlignVerticesForm>(nullptr);
    alignVerticesRunner().reset();
}
