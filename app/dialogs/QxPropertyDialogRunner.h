#pragma once
// The runners the commands and the figures' attribute routines call: each
// shows its dialog modally over the parent and returns whether OK closed it.
// A dialog names its runner as an alias of one of these; where a runner must
// be declared ahead, as a class derived from one that inherits the
// constructor.

#include <QDialog>

class QWidget;
class QxDocumentServices;
class QxMaterialByColor;
class QxMaterialChooser;

// For the modal dialogs over a command's form: Interface declares
// run(Form&); Dialog is built from (form, parent).
template <class Interface, class Dialog, class Form> class QxFormDialogRunner : public Interface {
public:
    explicit QxFormDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}

    bool run(Form& form) override {
        Dialog dialog(form, parent_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QWidget* parent_;
};

// For the dialogs of QxFigurePropertyDlg: Interface declares
// run(Values&); Dialog is built from (values, materials, document, chooser,
// parent). Without a chooser "材質..." stays disabled.
template <class Interface, class Dialog, class Values>
class QxFigurePropertyDialogRunner : public Interface {
public:
    QxFigurePropertyDialogRunner(QWidget* parent, QxMaterialByColor* materials,
                                 QxDocumentServices* document, QxMaterialChooser* chooser = nullptr)
        : parent_(parent), materials_(materials), document_(document), chooser_(chooser) {}

    bool run(Values& values) override {
        Dialog dialog(values, materials_, document_, chooser_, parent_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QWidget* parent_;
    QxMaterialByColor* materials_;
    QxDocumentServices* document_;
    QxMaterialChooser* chooser_;
};

// For the metaball kinds' dialogs: Interface declares run(Form&,
// QxDocumentServices&); Dialog is built from (form, document, chooser,
// parent). Without a chooser "材質..." stays disabled.
template <class Interface, class Dialog, class Form>
class QxMetaPropertyDialogRunner : public Interface {
public:
    explicit QxMetaPropertyDialogRunner(QWidget* parent = nullptr,
                                        QxMaterialChooser* chooser = nullptr)
        : parent_(parent), chooser_(chooser) {}

    bool run(Form& form, QxDocumentServices& document) override {
        Dialog dialog(form, document, chooser_, parent_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QWidget* parent_;
    QxMaterialChooser* chooser_;
};
