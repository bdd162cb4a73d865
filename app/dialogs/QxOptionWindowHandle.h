#pragma once
// What an operation holds of its Qt option window: forwarding to the dialog,
// and on destruction hiding it and deleting it later, since the operation
// may end inside one of the dialog's own signals (OK, Cancel).
//
// The dialog offers pressOk (what its OK button does), showFormValues (form
// to controls) and focusField (control id); a dialog that could still act on
// its form while hidden also offers detach, called first.

#include "interaction/QxOptionWindow.h"

#include <QDialog>
#include <QPointer>

#include <memory>

template <class Dialog>
class QxOptionWindowHandle : public QxOptionWindow {
public:
    explicit QxOptionWindowHandle(Dialog* shownDialog) : dialog(shownDialog) {}
    ~QxOptionWindowHandle() override {
        if (dialog) {
            if constexpr (requires(Dialog& d) { d.detach(); }) {
                dialog->detach();
            }
            dialog->hide();
            dialog->deleteLater();
        }
    }
    void pressOk() override {
        if (dialog) {
            dialog->pressOk();
        }
    }
    void showFormValues() override {
        if (dialog) {
            dialog->showFormValues();
        }
    }
    void focusField(int controlId) override {
        if (dialog) {
            dialog->focusField(controlId);
        }
    }
    Dialog* window() const { return dialog; }

private:
    QPointer<Dialog> dialog;
};

// Makes the dialog over the form as a tool window of the parent, shows it
// and hands the operation its handle.
template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> openModelessDialog(Form& form, QWidget* parent) {
    auto* dialog = new Dialog(form, parent);
    dialog->show();
    return std::make_unique<QxOptionWindowHandle<Dialog>>(dialog);
}

// Shows a dialog made over its form at a global position and hands the
// operation its handle.
template <class Dialog>
std::unique_ptr<QxOptionWindow> showOptionDialog(Dialog* dialog, int x, int y) {
    dialog->move(x, y);
    dialog->show();
    return std::make_unique<QxOptionWindowHandle<Dialog>>(dialog);
}
