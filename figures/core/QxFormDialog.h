#pragma once
// The modal dialog a command runs on a Qt-free form: the command fills the
// form, runs the dialog installed for the form's type and reads the form
// after OK. The program installs one dialog per form type at start-up; tests
// install scripted ones.

template <class Form>
class QxFormDialog {
public:
    virtual ~QxFormDialog() = default;
    // Shows the dialog modally on the form; true on OK (the form accepted).
    virtual bool run(Form& form) = 0;
};

template <class Form>
QxFormDialog<Form>*& installedFormDialogSlot() {
    static QxFormDialog<Form>* dialog = nullptr;
    return dialog;
}

// Not owned; null uninstalls.
template <class Form>
void installFormDialog(QxFormDialog<Form>* dialog) {
    installedFormDialogSlot<Form>() = dialog;
}

// Null while none is installed.
template <class Form>
QxFormDialog<Form>* installedFormDialog() {
    return installedFormDialogSlot<Form>();
}
