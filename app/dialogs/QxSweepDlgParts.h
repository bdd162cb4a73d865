#pragma once
// What the sweep operations' windows share: their OK, which the form may
// refuse with a message, and their opening at the form's place.

#include "view/QxDialogMessage.h"
#include "app/dialogs/QxOptionDialogBase.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <string>

// The form's OK; its refusal shows as a message. A success ends the
// operation, which detaches the window: the form is held here, not read
// from the window again.
template <class Form> void pressSweepOk(QWidget* dialog, Form* form) {
    std::u16string message;
    if (!form->pressOk(message))
        showDialogMessage(dialog, QString::fromStdU16String(message));
}

template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> openSweepDialog(Form& form, QWidget* parent) {
    return showOptionDialog(new Dialog(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
