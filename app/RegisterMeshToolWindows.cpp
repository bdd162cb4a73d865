#include "app/RegisterMeshToolWindows.h"

#include "app/QxFrameAccelerators.h"
#include "app/dialogs/QxExtendEdgesDlg.h"
#include "app/dialogs/QxShellOffsetDlg.h"
#include "app/dialogs/QxSlitDlg.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxExtendEdgesForms.h"
#include "operations/QxShellOffsetForm.h"
#include "operations/QxSlitForm.h"

namespace {

// The main window's shortcuts work while an option window has the focus.
std::unique_ptr<QxOptionWindow> meshToolWithFrameAccelerators(std::unique_ptr<QxOptionWindow> window) {
    if (auto* handle = dynamic_cast<QxOptionDialogHandle*>(window.get());
        handle != nullptr && handle->window() != nullptr)
        installFrameAccelerators(handle->window());
    return window;
}

} // namespace

void installMeshToolWindows(QWidget* dialogParent) {
    installOptionWindow<QxGiveThicknessForm>([dialogParent](QxGiveThicknessForm& form) {
        return meshToolWithFrameAccelerators(openGiveThicknessDlg(form, dialogParent));
    });
    installOptionWindow<QxPushPartForm>([dialogParent](QxPushPartForm& form) {
        return meshToolWithFrameAccelerators(openPushPartDlg(form, dialogParent));
    });
    installOptionWindow<QxExtendEdgesSelectionForm>([dialogParent](QxExtendEdgesSelectionForm& form) {
        return meshToolWithFrameAccelerators(openExtendEdgesSelectionDlg(form, dialogParent));
    });
    installOptionWindow<QxExtendEdgesForm>([dialogParent](QxExtendEdgesForm& form) {
        return meshToolWithFrameAccelerators(openExtendEdgesDlg(form, dialogParent));
    });
    installOptionWindow<QxSlitForm>([dialogParent](QxSlitForm& form) {
        return meshToolWithFrameAccelerators(openSlitDlg(form, dialogParent));
    });
}

void removeMeshToolWindows() {
    installOptionWindow<QxSlitForm>(nullptr);
    installOptionWindow<QxExtendEdgesForm>(nullptr);
    installOptionWindow<QxExtendEdgesSelectionForm>(nullptr);
    installOptionWindow<QxPushPartForm>(nullptr);
    installOptionWindow<QxGiveThicknessForm>(nullptr);
}

bool meshToolWindowsInstalled() {
    return static_cast<bool>(optionWindowMaker<QxGiveThicknessForm>()) &&
           static_cast<bool>(optionWindowMaker<QxPushPartForm>()) &&
           static_cast<bool>(optionWindowMaker<QxExtendEdgesSelectionForm>()) &&
           static_cast<bool>(optionWindowMaker<QxExtendEdgesForm>()) &&
           static_cast<bool>(optionWindowMaker<QxSlitForm>());
}
