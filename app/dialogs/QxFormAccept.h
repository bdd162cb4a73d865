#pragma once
// OK over a form whose accept(message) may refuse: the refusal's message is
// shown over the dialog, which stays open.

#include "view/QxDialogMessage.h"

#include <QString>

#include <string>

class QWidget;

// Whether `form` accepts; if not, its message is shown over `dialog`.
template <class Form> bool formAcceptsOrTells(QWidget* dialog, Form& form) {
    std::u16string message;
    if (form.accept(message))
        return true;
    showDialogMessage(dialog, QString::fromStdU16String(message));
    return false;
}

// `typed` replaces `form` once it accepts; if not, its message is shown.
template <class Form> bool takeTypedForm(QWidget* dialog, Form& form, const Form& typed) {
    if (!formAcceptsOrTells(dialog, typed))
        return false;
    form = typed;
    return true;
}

// Whether `refusal` is empty (a form's accept that names what it refuses);
// if not, it is shown over `dialog`.
inline bool refusalNoneOrTold(QWidget* dialog, const std::u16string& refusal) {
    if (refusal.empty())
        return true;
    showDialogMessage(dialog, QString::fromStdU16String(refusal));
    return false;
}
