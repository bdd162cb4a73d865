#pragma once
// A modal dialog over a form that declares its rows: it keeps the form and
// the rows' layout (figures/core/QxFormRows.h), titled, and named by its
// dialog id where it has one. The dialog puts the rows beside or above its
// buttons, shows the form's values and reads them back on OK.

#include "app/dialogs/QxFormRowsLayout.h"

#include <QDialog>
#include <QString>

#include <utility>

template <class Form> class QxFormRowsDlgBase : public QDialog {
protected:
    QxFormRowsDlgBase(Form& form, const QString& title, QWidget* parent, int dialogId = 0,
                      QxFormRowsLayout::SpinHandler onSpin = {})
        : QDialog(parent), form_(form), rows_(this, Form::rows(), std::move(onSpin)) {
        if (dialogId != 0)
            setObjectName(QString::number(dialogId));
        setWindowTitle(title);
    }

    Form& form_;
    QxFormRowsLayout rows_;
};
