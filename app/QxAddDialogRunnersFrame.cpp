/*
 * Keeps the shared list of callbacks that take Add dialogs down again, and installs four dialogs
 * of its own. Callers queue a callback with addAddDialogRemover while installing; removeAddDialogs
 * later runs them in the order they were queued.
 */
#include "app/QxAddDialogRunners.h"

#include "app/dialogs/QxAddBlockRefDlg.h"
#include "app/dialogs/QxAddBoxDlg.h"
#include "app/dialogs/QxAddCircleDlg.h"
#include "app/dialogs/QxAddConeDlg.h"
#include "commands/QxAddBlockRefForm.h"
#include "commands/QxAddBoxForm.h"
#include "commands/QxAddCircleForm.h"
#include "commands/QxAddConeForm.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& addDialogRemovers() {
    static std::vector<std::function<void()>> removers;
    return removers;
}

} // namespace

void addAddDialogRemover(std::function<void()> remove) {
    addDialogRemovers().push_back(std::move(remove));
}

void removeAddDialogs() {
    std::vector<std::function<void()>> removers;
    // The swap empties the shared list before the first callback runs, so a second call finds
    // nothing to repeat.
    removers.swap(addDialogRemovers());
    for (const std::function<void()>& remove : removers)
        remove();
}

void installFrameAddDialogs() {
    installAddDialog<QxAddBoxForm, QxAddBoxDlg>(32877);
    installAddDialog<QxAddConeForm, QxAddConeDlg>(32880);
    installAddDialog<QxAddCircleForm, QxAddCircleDlg>(32898);
    installAddDialog<QxAddBlockRefForm, QxAddBlockRefDlg>(33245);
}
