#pragma once
// A modeless option dialog over its operation's form: it holds the form
// until the operation lets the window go (detach), after which its buttons
// find no form and do nothing.

#include "app/dialogs/QxOptionDialogBase.h"

template <class Form> class QxFormOptionDialog : public QxOptionDialogBase {
public:
    QxFormOptionDialog(const QString& title, Form& form, QWidget* parent)
        : QxOptionDialogBase(title, parent), form_(&form) {}

    void detach() override { form_ = nullptr; }

protected:
    Form* form_;
};
