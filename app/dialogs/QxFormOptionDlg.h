#pragma once
// The modeless option window over its operation's form, which it forgets
// once the operation lets it go (detach): "ｷｬﾝｾﾙ", Esc and the close box
// press the form's cancel, and the window's controls reach the form only
// while it is held.

#include "app/dialogs/QxOptionDialogBase.h"

#include <QAbstractButton>
#include <QString>

template <class Form> class QxFormOptionDlg : public QxOptionDialogBase {
public:
    QxFormOptionDlg(const QString& title, Form& form, QWidget* parent)
        : QxOptionDialogBase(title, parent), form_(&form) {}

    void reject() override {
        if (form_ != nullptr)
            form_->pressCancel();
    }
    void detach() override { form_ = nullptr; }
    // Null once detached.
    Form* form() const { return form_; }

protected:
    // `button` presses `press` on the held form.
    void pressOnClick(QAbstractButton* button, void (Form::*press)()) {
        connect(button, &QAbstractButton::clicked, this, [this, press] {
            if (form_ != nullptr)
                (form_->*press)();
        });
    }
    // `box` sets the held form's `flag` as it is clicked.
    void setOnClick(QAbstractButton* box, bool Form::*flag) {
        connect(box, &QAbstractButton::clicked, this, [this, flag](bool on) {
            if (form_ != nullptr)
                form_->*flag = on;
        });
    }

    Form* form_;
};
