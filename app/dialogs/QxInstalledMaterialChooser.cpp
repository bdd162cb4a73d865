/*
 * Passes each material request on to whichever chooser is installed at that moment, looked up anew
 * on every call.
 */
#include "app/dialogs/QxInstalledMaterialChooser.h"

#include "interaction/QxPlacingForm.h"

bool QxInstalledMaterialChooser::chooseMaterial(int preselectedIndex, int& chosenIndex) {
    QxMaterialChooser* installed = optionDialogMaterialChooser();
    // Were this object itself the installed chooser, forwarding would recurse without end.
    return installed != nullptr && installed != this &&
           installed->chooseMaterial(preselectedIndex, chosenIndex);
}

QxMaterialChooser* installedMaterialChooser() {
    static QxInstalledMaterialChooser chooser;
    return &chooser;
}
