#include "app/QxInteractionWindows.h"

#include "interaction/QxOptionWindow.h"

namespace {
QWidget* installedParent = nullptr;
bool installed = false;
} // namespace

void installInteractionWindows(QWidget* dialogParent) {
    installedParent = dialogParent;
    // One line per form: installOptionWindow<Form>(maker over installedParent).
    installed = true;
}

void removeInteractionWindows() {
    // One line per form: installOptionWindow<Form>(nullptr).
    installedParent = nullptr;
    installed = false;
}

bool interactionWindowsInstalled() { return installed; }
