#include "app/QxInteractionWindows.h"

#include "app/QxFrameAccelerators.h"
#include "app/dialogs/QxPlacingDialog.h"
#include "app/dialogs/QxPlacingWindows.h"
#include "interaction/QxOptionWindow.h"

namespace {
QWidget* installedParent = nullptr;
bool installed = false;
} // namespace

void installInteractionWindows(QWidget* dialogParent) {
    installedParent = dialogParent;
    // One line per form: installOptionWindow<Form>(maker over installedParent).
    installPlacingWindows(dialogParent);
    placingDialogOpenHook() = &installFrameAccelerators;
    installed = true;
}

void removeInteractionWindows() {
    // One line per form: installOptionWindow<Form>(nullptr).
    removePlacingWindows();
    placingDialogOpenHook() = nullptr;
    installedParent = nullptr;
    installed = false;
}

bool interactionWindowsInstalled() { return installed; }
