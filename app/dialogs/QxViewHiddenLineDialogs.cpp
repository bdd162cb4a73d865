/*
 * Installs and removes the hidden-line dialog runner through a group of one, so both functions
 * must name the same group type.
 */
#include "app/dialogs/QxViewHiddenLineDialogs.h"

#include "app/dialogs/QxFormDialogGroup.h"
#include "app/dialogs/QxHiddenLineDlg.h"

namespace {

using QxViewHiddenLineRunners = QxFormDialogGroup<QxHiddenLineDialogRunner>;

} // namespace

void installViewHiddenLineDialogs(QWidget* dialogParent) {
    QxViewHiddenLineRunners::install(dialogParent);
}

void removeViewHiddenLineDialogs() {
    QxViewHiddenLineRunners::remove();
}
