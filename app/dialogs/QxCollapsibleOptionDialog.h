#pragma once
// An option dialog whose lower part ">>" hides, with "適用": every button
// reads the edits into the form before the form's rule runs, OK and Cancel
// end the operation through the form, and once the operation has let the
// window go the dialog never touches the form again. The form offers
// `collapsed`, apply, pressOk, pressCancel and services (the view manager,
// at whose corner the dialog opens).

#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxOptionDialogBase.h"

#include <QPushButton>
#include <QVBoxLayout>

template <class Form> class QxCollapsibleOptionDialog : public QxOptionDialogBase {
public:
    void pressOk() override {
        if (form_ == nullptr) {
            return;
        }
        readFields();
        // Ends the operation, which detaches this dialog: nothing after it.
        form_->pressOk();
    }
    void reject() override {
        if (form_ != nullptr) {
            form_->pressCancel();
        }
    }
    void detach() override { form_ = nullptr; }

protected:
    QxCollapsibleOptionDialog(Form& form, const QString& title, QWidget* parent)
        : QxOptionDialogBase(title, parent), form_(&form) {}

    // The edits into the form.
    virtual void readFields() = 0;

    // Puts the top row above the lower part, wires "適用" and ">>", shows the
    // form's values and collapse state and moves to the views' corner. Run
    // last in the dialog's constructor.
    void finishLayout(QLayout* top, QWidget* lower, QPushButton* apply,
                      QxIconToggleButton* expand) {
        lower_ = lower;
        expand_ = expand;
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(lower);
        connect(apply, &QPushButton::clicked, this, [this] {
            if (form_ != nullptr) {
                readFields();
                form_->apply();
            }
        });
        connect(expand, &QPushButton::clicked, this, [this] {
            if (form_ != nullptr) {
                setCollapsed(!form_->collapsed);
            }
        });
        showFormValues();
        setCollapsed(form_->collapsed);
        move(optionWindowOrigin(form_->services()));
    }

    Form* form_;

private:
    void setCollapsed(bool collapsed) {
        form_->collapsed = collapsed;
        collapseLowerParts(collapsed, expand_, {lower_});
    }

    QWidget* lower_ = nullptr;
    QxIconToggleButton* expand_ = nullptr;
};
