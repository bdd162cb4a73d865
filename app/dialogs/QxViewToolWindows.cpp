/*
 * Registers, for each view tool's form, the function or runner that opens its dialog. Four forms
 * get an opener that creates a window when called, and the rotation step gets a modal runner.
 * Removal clears them in reverse order by installing null openers.
 */
#include "app/dialogs/QxViewToolWindows.h"

#include "app/dialogs/QxEyeDirectionDlg.h"
#include "app/dialogs/QxGazePointDlg.h"
#include "app/dialogs/QxInstalledFormDialog.h"
#include "app/dialogs/QxRotationAxisDlg.h"
#include "app/dialogs/QxRotationStepDlg.h"
#include "app/dialogs/QxViewAngleDlg.h"

#include <memory>

void installViewToolWindows(QWidget* dialogParent) {
    // The opener keeps the parent pointer by value and uses it at each opening, so the parent must
    // live until removal.
    installOptionWindow<QxViewAngleForm>(
        [dialogParent](QxViewAngleForm& form) { return openViewAngleDlg(form, dialogParent); });
    installOptionWindow<QxGazePointForm>(
        [dialogParent](QxGazePointForm& form) { return openGazePointDlg(form, dialogParent); });
    installOptionWindow<QxEyeDirectionForm>([dialogParent](QxEyeDirectionForm& form) {
        return openEyeDirectionDlg(form, dialogParent);
    });
    installOptionWindow<QxRotationAxisForm>([dialogParent](QxRotationAxisForm& form) {
        return openRotationAxisDlg(form, dialogParent);
    });
    installFormDialogRunner<QxRotationStepForm, QxRotationStepDialogRunner>(dialogParent);
}

void removeViewToolWindows() {
    removeFormDialogRunner<QxRotationStepForm, QxRotationStepDialogRunner>();
    installOptionWindow<QxRotationAxisForm>(nullptr);
    installOptionWindow<QxEyeDirectionForm>(nullptr);
    installOptionWindow<QxGazePointForm>(nullptr);
    installOptionWindow<QxViewAngleForm>(nullptr);
}

bool viewToolWindowsInstalled() {
    // Tests the runner alone: it is installed last and removed first, so its presence stands for
    // the four openers too.
    return installedFormDialogRunner<QxRotationStepForm, QxRotationStepDialogRunner>() != nullptr;
}
