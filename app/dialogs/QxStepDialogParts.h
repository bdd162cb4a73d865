#pragma once
// What the movement and rotation step dialogs share: a step edit shown with
// nine digits and a form that is taken over only when its own check passes.

#include "view/QxDialogMessage.h"

#include <QString>

#include <string>

class QWidget;
class Qx3DViewInputEdit;

void showStepField(Qx3DViewInputEdit& field, float step);
float readStepField(const Qx3DViewInputEdit& field);

// `typed` replaces `form` when its accept passes; otherwise its message is
// shown over `dialog` and false returned (the dialog stays open).
template <class Form> bool takeTypedForm(QWidget* dialog, Form& form, const Form& typed) {
    std::u16string message;
    if (!typed.accept(message)) {
        showDialogMessage(dialog, QString::fromStdU16String(message));
        return false;
    }
    form = typed;
    return true;
}
