/*
 * Edits the rotation step and the restrict flag in a modal dialog and copies both to the
 * interaction views. Nothing is written to a view before the dialog has returned true, so a cancel
 * leaves them untouched.
 */
#include "view/QxRotationStepCommand.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxFormDialog.h"
#include "interaction/QxInteractionView.h"
#include "view/QxRotationStepForm.h"

bool runRotationStepCommand(QxViewManagerServices& viewManager) {
    QxFormDialog<QxRotationStepForm>* dialog = installedFormDialog<QxRotationStepForm>();
    const std::vector<QxInteractionView*> views = viewManager.getInteractionViews();
    if (dialog == nullptr || views.empty())
        return false;
    QxRotationStepForm form;
    if (QxInteractionView* main = viewManager.getMainInteractionView())
        form.angle = static_cast<float>(main->rotationStep);
    // front() is valid because an empty list has already returned above.
    form.alwaysRestrict = views.front()->rotationStepInverted;
    if (!dialog->run(form))
        return false;
    for (QxInteractionView* view : views) {
        view->rotationStep = form.angle;
        view->rotationStepInverted = form.alwaysRestrict;
    }
    return true;
}
