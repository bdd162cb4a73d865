/*
 * Ties each mouse operation's form to the maker of its dialog and takes all these ties away again.
 * The makers read the shared installedParent when a window opens, not when they are installed, so
 * one assignment serves all the forms registered here. Installation and removal are mirror lists:
 * a form added to one needs its line in the other.
 */
#include "app/QxInteractionWindows.h"

#include "app/QxFrameAccelerators.h"
#include "app/dialogs/Qx3DCursorClickDlg.h"
#include "app/dialogs/Qx3DCursorDragDlg.h"
#include "app/dialogs/Qx3DCursorSetupDlg.h"
#include "app/dialogs/QxAddUcsDlg.h"
#include "app/dialogs/QxDrawingPlaneBasePointDlg.h"
#include "app/dialogs/QxMakeCameraPathDlg.h"
#include "app/dialogs/QxMovePickDialogs.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "app/dialogs/QxPlacingDialog.h"
#include "app/dialogs/QxPlacingWindows.h"
#include "interaction/Qx3DCursorSetupForm.h"
#include "interaction/QxDrawingPlaneBasePointForm.h"
#include "interaction/QxMakeCameraPathForm.h"
#include "interaction/QxOptionWindow.h"

namespace {
QWidget* installedParent = nullptr;
bool installed = false;

// A dialog that places itself at the views' corner, over the installed
// parent.
template <class Dialog, class Form> std::unique_ptr<QxOptionWindow> openPlacedDialog(Form& form) {
    // The constructor has already placed the dialog, so its own position is what is passed on.
    auto* dialog = new Dialog(form, installedParent);
    return showOptionDialog(dialog, dialog->pos());
}

// The form's dialog over the installed parent.
template <class Form>
void installDialog(std::unique_ptr<QxOptionWindow> (*open)(Form&, QWidget*)) {
    // Only the function pointer is captured; the parent is looked up at each opening.
    installOptionWindow<Form>([open](Form& form) { return open(form, installedParent); });
}
} // namespace

void installInteractionWindows(QWidget* dialogParent) {
    // Set before any maker is registered, so that a window opened from then on finds its parent.
    installedParent = dialogParent;
    // One line per form: installOptionWindow<Form>(maker over installedParent).
    installOptionWindow<Qx3DCursorSetupForm>(
        [](Qx3DCursorSetupForm& form) { return openPlacedDialog<Qx3DCursorSetupDlg>(form); });
    installOptionWindow<QxDrawingPlaneBasePointForm>([](QxDrawingPlaneBasePointForm& form) {
        return openPlacedDialog<QxDrawingPlaneBasePointDlg>(form);
    });
    installDialog<QxMoveAxisForm>(&openMoveAxisDlg);
    installDialog<QxMoveCentreForm>(&openMoveCentreDlg);
    installDialog<QxMoveDirectionForm>(&openMoveDirectionDlg);
    installDialog<Qx3DCursorClickForm>(&open3DCursorClickDlg);
    installDialog<Qx3DCursorTwoPointForm>(&open3DCursorTwoPointDlg);
    installDialog<Qx3DCursorDragForm>(&open3DCursorDragDlg);
    installDialog<QxAddUcsForm>(&openAddUcsDlg);
    installDialog<QxMakeCameraPathForm>(&openMakeCameraPathDlg);
    // A second registration beside the form maker above; removal has to undo both.
    installMakeCameraPathDialog(&makeCameraPathForm);
    installPlacingWindows(dialogParent);
    // The hook is reached through a reference, so this assignment replaces whatever was set;
    // removal puts null there.
    placingDialogOpenHook() = &installFrameAccelerators;
    installed = true;
}

// A maker left out here would stay registered and open its dialog with a null parent, since
// installedParent is cleared below.
void removeInteractionWindows() {
    // One line per form: installOptionWindow<Form>(nullptr).
    installOptionWindow<Qx3DCursorSetupForm>(nullptr);
    installOptionWindow<QxDrawingPlaneBasePointForm>(nullptr);
    installOptionWindow<QxMoveAxisForm>(nullptr);
    installOptionWindow<QxMoveCentreForm>(nullptr);
    installOptionWindow<QxMoveDirectionForm>(nullptr);
    installOptionWindow<Qx3DCursorClickForm>(nullptr);
    installOptionWindow<Qx3DCursorTwoPointForm>(nullptr);
    installOptionWindow<Qx3DCursorDragForm>(nullptr);
    installOptionWindow<QxAddUcsForm>(nullptr);
    installOptionWindow<QxMakeCameraPathForm>(nullptr);
    installMakeCameraPathDialog(nullptr);
    removePlacingWindows();
    placingDialogOpenHook() = nullptr;
    installedParent = nullptr;
    installed = false;
}

bool interactionWindowsInstalled() { return installed; }
