#pragma once
// The option dialogs of the selection operations over their forms:
// "図形の選択" (245) and "図形の部分選択" (388), and the two dialogs of the
// selection before a command (653 figure mode, 654 part mode), which the
// operation shows, hides, captions and enables through their forms. All are
// tool windows at the views' top-left corner; Enter and Escape are OK and
// Cancel, the close box Cancel.

#include "app/dialogs/QxOptionDialogBase.h"
#include "view/QxSelectionForms.h"

#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class QxFigureSelectionDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxFigureSelectionDlg(QxFigureSelectionForm& form, QWidget* parent);
    void showFormValues() override;
    void detach() override { form_ = nullptr; }
    void accept() override;
    void reject() override;

private:
    QxFigureSelectionForm* form_;
    QRadioButton* radios_[2] = {};
    QCheckBox* sameGroup_ = nullptr;
};

class QxPartSelectionDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxPartSelectionDlg(QxPartSelectionForm& form, QWidget* parent);
    void showFormValues() override;
    void detach() override { form_ = nullptr; }
    void accept() override;
    void reject() override;

private:
    QxPartSelectionForm* form_;
    QCheckBox* onlySelected_ = nullptr;
    QCheckBox* frontOnly_ = nullptr;
};

class QxSelectionBeforeCommand_SelectionDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxSelectionBeforeCommand_SelectionDlg(QxSelectionWaitFigureForm& form, QWidget* parent);
    void showFormValues() override;
    void detach() override { form_ = nullptr; }
    void accept() override;
    void reject() override;

private:
    QxSelectionWaitFigureForm* form_;
    QPlainTextEdit* prompt_ = nullptr;
    QRadioButton* radios_[2] = {};
    QCheckBox* sameGroup_ = nullptr;
    QPushButton* switch_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class QxSelectionBeforeCommand_PartSelectionDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxSelectionBeforeCommand_PartSelectionDlg(QxSelectionWaitPartForm& form, QWidget* parent);
    void showFormValues() override;
    void detach() override { form_ = nullptr; }
    void accept() override;
    void reject() override;

private:
    QxSelectionWaitPartForm* form_;
    QPlainTextEdit* prompt_ = nullptr;
    QCheckBox* onlySelected_ = nullptr;
    QCheckBox* frontOnly_ = nullptr;
    QPushButton* switch_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Installs (and removes) the four dialogs as the forms' windows; the
// program does it once at start-up.
void installSelectionDialogs(QWidget* dialogParent);
void removeSelectionDialogs();
bool selectionDialogsInstalled();
