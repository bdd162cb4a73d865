/*
 * Registers, for each form type of the control-point move, a function that makes its option
 * window, and withdraws it by registering null. Nothing is created at installation; a dialog is
 * built when its function is called with a form. The functions keep only the parent pointer, so
 * they must be removed before that widget is destroyed.
 */
#include "app/dialogs/QxControlPointWindows.h"

#include "app/dialogs/QxControlPointToolDlgs.h"
#include "app/dialogs/QxMoveControlPointsDlg.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxArrangeOnLineForm.h"
#include "operations/QxArrangeOnPlaneForm.h"
#include "operations/QxMoveControlPointsForm.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "operations/QxScaleControlPointsForm.h"

void installControlPointWindows(QWidget* dialogParent) {
    installOptionWindow<QxMoveControlPointsForm>([dialogParent](QxMoveControlPointsForm& form) {
        return openMoveControlPointsDlg(form, dialogParent);
    });
    installOptionWindow<QxArrangeOnLineForm>([dialogParent](QxArrangeOnLineForm& form) {
        // The tool dialogs start at the views' corner, which is asked for at each opening through
        // the form's handler.
        return openHiddenOptionDialog(new QxArrangeOnLineDlg(form, dialogParent),
                                      optionWindowOrigin(form.handler().views()));
    });
    installOptionWindow<QxArrangeOnPlaneForm>([dialogParent](QxArrangeOnPlaneForm& form) {
        return openHiddenOptionDialog(new QxArrangeOnPlaneDlg(form, dialogParent),
                                      optionWindowOrigin(form.handler().views()));
    });
    installOptionWindow<QxScaleControlPointsForm>([dialogParent](QxScaleControlPointsForm& form) {
        return openHiddenOptionDialog(new QxScaleControlPointsDlg(form, dialogParent),
                                      optionWindowOrigin(form.handler().views()));
    });
}

void removeControlPointWindows() {
    installOptionWindow<QxScaleControlPointsForm>(nullptr);
    installOptionWindow<QxArrangeOnPlaneForm>(nullptr);
    installOptionWindow<QxArrangeOnLineForm>(nullptr);
    installOptionWindow<QxMoveControlPointsForm>(nullptr);
}

// The move form's entry answers for all four, since they are installed and removed together.
bool controlPointWindowsInstalled() {
    return static_cast<bool>(optionWindowMaker<QxMoveControlPointsForm>());
}
