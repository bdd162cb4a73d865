#include "app/RegisterSweepOperations.h"

#include "app/QxFrameAccelerators.h"
#include "app/dialogs/QxExtendLineDlg.h"
#include "app/dialogs/QxLinearExtrudeDlg.h"
#include "app/dialogs/QxRevolveDlg.h"
#include "app/dialogs/QxSurfaceEdgeExtrudeDlg.h"
#include "commands/nurbs/QxSurfaceEdgeExtrudeHook.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxExtendLineForm.h"
#include "operations/QxLinearExtrudeForm.h"
#include "operations/QxRevolveForm.h"

namespace {

// The main window's shortcuts work while an option window has the focus.
std::unique_ptr<QxOptionWindow> sweepWithFrameAccelerators(std::unique_ptr<QxOptionWindow> window) {
    if (auto* handle = dynamic_cast<QxOptionDialogHandle*>(window.get());
        handle != nullptr && handle->window() != nullptr)
        installFrameAccelerators(handle->window());
    return window;
}

} // namespace

void installSweepOperationWindows(QWidget* dialogParent) {
    installOptionWindow<QxLinearExtrudeForm>([dialogParent](QxLinearExtrudeForm& form) {
        return sweepWithFrameAccelerators(openLinearExtrudeDlg(form, dialogParent));
    });
    installOptionWindow<QxRevolveForm>([dialogParent](QxRevolveForm& form) {
        return sweepWithFrameAccelerators(openRevolveDlg(form, dialogParent));
    });
    installOptionWindow<QxExtendLineForm>([dialogParent](QxExtendLineForm& form) {
        return sweepWithFrameAccelerators(openExtendLineDlg(form, dialogParent));
    });
    installSurfaceEdgeExtrudeDialog([dialogParent](float& inward, float& upward) {
        return runSurfaceEdgeExtrudeDlg(dialogParent, inward, upward);
    });
}

void removeSweepOperationWindows() {
    installSurfaceEdgeExtrudeDialog({});
    installOptionWindow<QxExtendLineForm>(nullptr);
    installOptionWindow<QxRevolveForm>(nullptr);
    installOptionWindow<QxLinearExtrudeForm>(nullptr);
}

bool sweepOperationWindowsInstalled() {
    return static_cast<bool>(optionWindowMaker<QxLinearExtrudeForm>()) &&
           static_cast<bool>(optionWindowMaker<QxRevolveForm>()) &&
           static_cast<bool>(optionWindowMaker<QxExtendLineForm>()) &&
           isSurfaceEdgeExtrudeDialogInstalled();
}
