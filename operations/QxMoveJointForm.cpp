/*
 * Refreshes the open window, and does nothing when there is none.
 */
#include "operations/QxMoveJointForm.h"

#include "interaction/QxOptionWindow.h"

void QxMoveJointForm::show() const {
    if (window != nullptr)
        window->showFormValues();
}
