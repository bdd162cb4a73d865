#include "app/dialogs/QxViewToolWindows.h"

#include "app/dialogs/QxEyeDirectionDlg.h"
#include "app/dialogs/QxGazePointDlg.h"
#include "app/dialogs/QxViewAngleDlg.h"
#include "app/dialogs/QxRotationAxisDlg.h"
#include "app/dialogs/QxRotationStepDlg.h"

#include <memory>

namespace {
std::unique_ptr<QxRotationStepDialogRunner>& rotationStepRunner() {
    static std::unique_ptr<QxRotationStepDialogRunner> runner;
    return runner;
}
} // namespace

void installViewToolWindows(QWidget* dialogParent) {
    installOptionWindow<QxViewAngleForm>([dialogParent](QxViewAngleForm& form) {
        return openViewAngleDlg(form, dialogParent);
    });
    installOptionWindow<QxGazePointForm>([dialogParent](QxGazePointForm& form) {
        return openGazePointDlg(form, dialogParent);
    });
    installOptionWindow<QxEyeDirectionForm>([dialogParent](QxEyeDirectionForm& form) {
        return openEyeDirectionDlg(form, dialogParent);
    });
    installOptionWindow<QxRotationAxisForm>([dialogParent](QxRotationAxisForm& form) {
        return openRotationAxisDlg(form, dialogParent);
    });
    rotationStepRunner() = std::make_unique<QxRotationStepDialogRunner>(dialogParent);
    installFormDialog<QxRotationStepForm>(rotationStepRunner().get());
}

void removeViewToolWindows() {
    installFormDialog<QxRotationStepForm>(nullptr);
    rotationStepRunner().reset();
    installOptionWindow<QxRotationAxisForm>(nullptr);
    installOptionWindow<QxEyeDirectionForm>(nullptr);
    installOptionWindow<QxGazePointForm>(nullptr);
    installOptionWindow<QxViewAngleForm>(nullptr);
}

bool viewToolWindowsInstalled() { return rotationStepRunner() != nullptr; }
