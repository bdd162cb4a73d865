#pragma once
// What the sweep and copy operations' windows share: the window over its
// operation's form, which it forgets once the operation lets it go; OK, which
// the form may refuse with a message; the buttons that press the form with
// the typed values; and the ">>" fold of the lower part.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxFormOptionDlg.h"
#include "view/QxDialogMessage.h"

#include <QAbstractButton>
#include <QPoint>
#include <QString>

#include <initializer_list>
#include <memory>
#include <string>

class QGridLayout;
class QLayout;
class QPushButton;
class QWidget;

// The form's OK; its refusal shows as a message. A success ends the
// operation, which detaches the window: the form is held here, not read
// from the window again.
template <class Form> void pressSweepOk(QWidget* dialog, Form* form) {
    std::u16string message;
    if (!form->pressOk(message))
        showDialogMessage(dialog, QString::fromStdU16String(message));
}

// The field's whole text as a finite float; false, leaving `out`, when it is
// not one.
bool takeFiniteReal(const Qx3DViewInputEdit& field, float& out);

// `content` over `buttons` side by side, at a fixed size.
void layOutOverButtons(QWidget* dialog, QLayout* content,
                       std::initializer_list<QPushButton*> buttons);

// The window of the extrusions: the top strip's rows with OK, "ｷｬﾝｾﾙ" and the
// ">>" toggle in a column on their right, over the lower part, at a fixed
// size.
void layOutStripOverLower(QWidget* dialog, QGridLayout* strip, QPushButton* ok,
                          QPushButton* cancel, QWidget* fold, QWidget* lower);

// The window named by the form's dialog id. OK takes the fields (a field
// without a number refuses with the number message) and presses the form's
// OK.
template <class Form> class QxSweepOptionDlg : public QxFormOptionDlg<Form> {
public:
    QxSweepOptionDlg(const QString& title, Form& form, QWidget* parent)
        : QxFormOptionDlg<Form>(title, form, parent) {
        this->setObjectName(QString::number(Form::dialogId));
    }

    void accept() override {
        if (form_ == nullptr)
            return;
        if (!takeFields()) {
            showDialogMessage(this, numberMessage());
            return;
        }
        pressSweepOk(this, form_);
    }

protected:
    using QxFormOptionDlg<Form>::form_;

    // The controls' values into the form; false, taking nothing, when a
    // number field holds no number.
    virtual bool takeFields() = 0;

    // `button` takes the fields, presses `press` on the form and shows the
    // form's values again.
    void pressWithFields(QAbstractButton* button, void (Form::*press)()) {
        QObject::connect(button, &QAbstractButton::clicked, this, [this, press] {
            if (form_ == nullptr)
                return;
            takeFields();
            (form_->*press)();
            this->showFormValues();
        });
    }

    // Each typed character of `fields` takes the fields into the form.
    void takeWhileTyped(std::initializer_list<Qx3DViewInputEdit*> fields) {
        for (Qx3DViewInputEdit* field : fields)
            QObject::connect(field, &QLineEdit::textEdited, this, [this] { takeFields(); });
    }

    // The ">>" toggle (foldId), OK (the default) and "ｷｬﾝｾﾙ" beside `strip`,
    // over `lower`, which the toggle folds away and back (kept in the form's
    // `collapsed`; the window starts as the form says).
    void layOutFoldingWindow(QGridLayout* strip, int foldId, QWidget* lower) {
        auto* fold = new QxIconToggleButton(this);
        fold->setObjectName(QString::number(foldId));
        QPushButton* ok = this->makeOkButton();
        ok->setDefault(true);
        layOutStripOverLower(this, strip, ok, this->makeCancelButton(), fold, lower);
        foldLowerPart(fold, lower);
    }

    // ">>" folds `lower` away and back, kept in the form's `collapsed`; the
    // window starts as the form says.
    void foldLowerPart(QxIconToggleButton* toggle, QWidget* lower) {
        QObject::connect(toggle, &QAbstractButton::clicked, this, [this, toggle, lower] {
            if (form_ == nullptr)
                return;
            form_->collapsed = !form_->collapsed;
            this->collapseLowerParts(form_->collapsed, toggle, {lower});
        });
        this->collapseLowerParts(form_->collapsed, toggle, {lower});
    }
};
