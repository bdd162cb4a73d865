/*
 * Registers the makers of the two joint posing windows. When a form asks for its window, the maker
 * works out a position from the form's views and opens the matching dialog there. The parent is
 * captured by value in each maker, so it must outlive the registration, which
 * removeJointPoseWindows ends.
 */
#include "app/dialogs/QxJointPoseWindows.h"

#include "app/dialogs/QxMoveFreeMoveRotateJointDlg.h"
#include "app/dialogs/QxMoveJointDlg.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveFreeMoveRotateJointForm.h"
#include "operations/QxMoveJointForm.h"

namespace {

template <class Form> QPoint jointWindowOrigin(const Form& form) {
    // A form without views gets the default point (0, 0). It is a template so that both form types
    // can share it.
    return form.views != nullptr ? optionWindowOrigin(*form.views) : QPoint();
}

} // namespace

void installJointPoseWindows(QWidget* dialogParent) {
    installOptionWindow<QxMoveJointForm>([dialogParent](QxMoveJointForm& form) {
        return openMoveJointDlg(form, dialogParent, jointWindowOrigin(form));
    });
    installOptionWindow<QxMoveFreeMoveRotateJointForm>(
        [dialogParent](QxMoveFreeMoveRotateJointForm& form) {
            return openMoveFreeMoveRotateJointDlg(form, dialogParent, jointWindowOrigin(form));
        });
}

void removeJointPoseWindows() {
    installOptionWindow<QxMoveFreeMoveRotateJointForm>(nullptr);
    installOptionWindow<QxMoveJointForm>(nullptr);
}
