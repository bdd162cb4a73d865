#pragma once
// The option dialogs of the selection operations over their forms:
// "図形の選択" (245) and "図形の部分選択" (388), and the two dialogs of the
// selection before a command (653 figure mode, 654 part mode), which the
// operation shows, hides, captions and enables through their forms. All are
// tool windows at the views' top-left corner; Enter and Escape are OK and
// Cancel, the close box Cancel.

#include "app/dialogs/QxFormOptionDlg.h"
#include "app/dialogs/QxFormRowsLayout.h"
#include "view/QxSelectionForms.h"

#include <QPushButton>

#include <memory>

class QPlainTextEdit;
class QPushButton;

class QxFigureSelectionDlg : public QxFormOptionDlg<QxFigureSelectionForm> {
    Q_OBJECT

public:
    QxFigureSelectionDlg(QxFigureSelectionForm& form, QWidget* parent);
    void showFormValues() override;
    void accept() override;

private:
    QxFormRowsLayout options_;
};

class QxPartSelectionDlg : public QxFormOptionDlg<QxPartSelectionForm> {
    Q_OBJECT

public:
    QxPartSelectionDlg(QxPartSelectionForm& form, QWidget* parent);
    void showFormValues() override;
    void accept() override;

private:
    QxFormRowsLayout options_;
};

// The two dialogs of the selection before a command: the prompt and the
// option rows (made in this order, which is the tab order, before the
// dialog's buttons), the button that switches the mode and OK, which presses
// the form's OK while enabled. Made for the two wait forms.
template <class Form> class QxSelectionWaitDlg : public QxFormOptionDlg<Form> {
public:
    void accept() override {
        if (this->form_ && ok_->isEnabled())
            this->form_->pressOk();
    }

protected:
    QxSelectionWaitDlg(Form& form, QWidget* parent, const QxFormRows& options);

    QPlainTextEdit* prompt_;
    QxFormRowsLayout options_;
    QPushButton* switch_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class QxSelectionBeforeCommand_SelectionDlg : public QxSelectionWaitDlg<QxSelectionWaitFigureForm> {
    Q_OBJECT

public:
    QxSelectionBeforeCommand_SelectionDlg(QxSelectionWaitFigureForm& form, QWidget* parent);
    void showFormValues() override;
};

class QxSelectionBeforeCommand_PartSelectionDlg
    : public QxSelectionWaitDlg<QxSelectionWaitPartForm> {
    Q_OBJECT

public:
    QxSelectionBeforeCommand_PartSelectionDlg(QxSelectionWaitPartForm& form, QWidget* parent);
    void showFormValues() override;
};

// Installs (and removes) the four dialogs as the forms' windows; the
// program does it once at start-up.
void installSelectionDialogs(QWidget* dialogParent);
void removeSelectionDialogs();
bool selectionDialogsInstalled();
