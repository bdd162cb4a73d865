#include "app/RegisterLoftCutWindows.h"

#include "app/QxFrameAccelerators.h"
#include "app/dialogs/QxCutLineDlg.h"
#include "app/dialogs/QxEdgeSwapDlg.h"
#include "app/dialogs/QxLoftDlg.h"
#include "app/dialogs/QxReduceTrianglesDlg.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCutLineForms.h"
#include "operations/QxEdgeSwapForm.h"
#include "operations/QxLoftForm.h"
#include "operations/QxReduceTrianglesForm.h"

namespace {

// The main window's shortcuts work while an option window has the focus.
std::unique_ptr<QxOptionWindow> loftCutWithFrameAccelerators(std::unique_ptr<QxOptionWindow> window) {
    if (auto* handle = dynamic_cast<QxOptionDialogHandle*>(window.get());
        handle != nullptr && handle->window() != nullptr)
        installFrameAccelerators(handle->window());
    return window;
}

} // namespace

void installLoftCutWindows(QWidget* dialogParent) {
    installOptionWindow<QxLoftForm>([dialogParent](QxLoftForm& form) {
        return loftCutWithFrameAccelerators(openLoftDlg(form, dialogParent));
    });
    installOptionWindow<QxReduceTrianglesForm>([dialogParent](QxReduceTrianglesForm& form) {
        return loftCutWithFrameAccelerators(openReduceTrianglesDlg(form, dialogParent));
    });
    installOptionWindow<QxCutByLineForm>([dialogParent](QxCutByLineForm& form) {
        return loftCutWithFrameAccelerators(openCutByLineDlg(form, dialogParent));
    });
    installOptionWindow<QxEdgeCutForm>([dialogParent](QxEdgeCutForm& form) {
        return loftCutWithFrameAccelerators(openEdgeCutDlg(form, dialogParent));
    });
    installOptionWindow<QxEdgeSwapForm>([dialogParent](QxEdgeSwapForm& form) {
        return loftCutWithFrameAccelerators(openEdgeSwapDlg(form, dialogParent));
    });
}

void removeLoftCutWindows() {
    installOptionWindow<QxEdgeSwapForm>(nullptr);
    installOptionWindow<QxEdgeCutForm>(nullptr);
    installOptionWindow<QxCutByLineForm>(nullptr);
    installOptionWindow<QxReduceTrianglesForm>(nullptr);
    installOptionWindow<QxLoftForm>(nullptr);
}

bool loftCutWindowsInstalled() {
    return static_cast<bool>(optionWindowMaker<QxLoftForm>()) &&
           static_cast<bool>(optionWindowMaker<QxReduceTrianglesForm>()) &&
           static_cast<bool>(optionWindowMaker<QxCutByLineForm>()) &&
           static_cast<bool>(optionWindowMaker<QxEdgeCutForm>()) &&
           static_cast<bool>(optionWindowMaker<QxEdgeSwapForm>());
}
