#pragma once
// The option window of a mouse operation over a Qt dialog. The operation
// owns this object; destroying it hides the dialog and deletes it later,
// since the dialog's own OK may be what ends the operation.

#include "interaction/QxOptionWindow.h"

#include <QPointer>

#include <memory>

template <class Dialog>
class QxOptionDialogWindow : public QxOptionWindow {
public:
    explicit QxOptionDialogWindow(Dialog* dialog) : dialog_(dialog) {}
    ~QxOptionDialogWindow() override {
        if (dialog_) {
            dialog_->hide();
            dialog_->deleteLater();
        }
    }
    void pressOk() override {
        if (dialog_)
            dialog_->accept();
    }
    void showFormValues() override {
        if (dialog_)
            dialog_->writeFields();
    }
    void focusField(int controlId) override {
        if (dialog_)
            dialog_->focusField(controlId);
    }
    Dialog* dialog() const { return dialog_; }

private:
    QPointer<Dialog> dialog_;
};

// Shows a dialog made over its form at the form's window position and hands
// it to the operation.
template <class Dialog>
std::unique_ptr<QxOptionWindow> showOptionDialog(Dialog* dialog, int x, int y) {
    dialog->move(x, y);
    dialog->show();
    return std::make_unique<QxOptionDialogWindow<Dialog>>(dialog);
}
