#include "app/QxInteractionWindows.h"

#include "app/dialogs/Qx3DCursorSetupDlg.h"
#include "app/dialogs/QxDrawingPlaneBasePointDlg.h"
#include "app/dialogs/QxOptionWindowHandle.h"
#include "interaction/Qx3DCursorSetupForm.h"
#include "interaction/QxDrawingPlaneBasePointForm.h"
#include "interaction/QxOptionWindow.h"

namespace {
QWidget* installedParent = nullptr;
bool installed = false;
} // namespace

void installInteractionWindows(QWidget* dialogParent) {
    installedParent = dialogParent;
    // One line per form: installOptionWindow<Form>(maker over installedParent).
    installOptionWindow<Qx3DCursorSetupForm>([](Qx3DCursorSetupForm& form) {
        return openModelessDialog<Qx3DCursorSetupDlg>(form, installedParent);
    });
    installOptionWindow<QxDrawingPlaneBasePointForm>([](QxDrawingPlaneBasePointForm& form) {
        return openModelessDialog<QxDrawingPlaneBasePointDlg>(form, installedParent);
    });
    installed = true;
}

void removeInteractionWindows() {
    // One line per form: installOptionWindow<Form>(nullptr).
    installOptionWindow<Qx3DCursorSetupForm>(nullptr);
    installOptionWindow<QxDrawingPlaneBasePointForm>(nullptr);
    installedParent = nullptr;
    installed = false;
}

bool interactionWindowsInstalled() { return installed; }
