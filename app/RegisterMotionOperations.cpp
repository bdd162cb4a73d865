/*
 * Installs opening functions for the four motion forms and takes them out again. They share one
 * parent widget, kept in a file-level variable.
 */
#include "app/RegisterMotionOperations.h"

#include "app/dialogs/QxMotionOperationDialogs.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveByTwoPointsForm.h"
#include "operations/QxMoveFiguresForm.h"
#include "operations/QxRotateByThreePointsForm.h"
#include "operations/QxRotateFiguresForm.h"

namespace {
// Read when a window opens, not when its opener is installed, so a later installation with another
// parent applies to every opener.
QWidget* motionWindowsParent = nullptr;

template <class Form>
void installMotionWindow(std::unique_ptr<QxOptionWindow> (*open)(Form&, QWidget*)) {
    // Captures only the opening function; the form arrives with each call and the parent comes
    // from the shared variable.
    installOptionWindow<Form>([open](Form& form) { return open(form, motionWindowsParent); });
}
} // namespace

void installMotionOperationWindows(QWidget* dialogParent) {
    motionWindowsParent = dialogParent;
    installMotionWindow<QxMoveFiguresForm>(&openMoveFiguresDlg);
    installMotionWindow<QxRotateFiguresForm>(&openRotateFiguresDlg);
    installMotionWindow<QxMoveByTwoPointsForm>(&openMoveByTwoPointsDlg);
    installMotionWindow<QxRotateByThreePointsForm>(&openRotateByThreePointsDlg);
}

void removeMotionOperationWindows() {
    installOptionWindow<QxMoveFiguresForm>(nullptr);
    installOptionWindow<QxRotateFiguresForm>(nullptr);
    installOptionWindow<QxMoveByTwoPointsForm>(nullptr);
    installOptionWindow<QxRotateByThreePointsForm>(nullptr);
    // Cleared last, when none of the four openers that read it is installed any more.
    motionWindowsParent = nullptr;
}
