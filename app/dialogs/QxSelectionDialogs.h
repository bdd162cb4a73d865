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

class QxSelectionBeforeCommand_SelectionDlg : public QxFormOptionDlg<QxSelectionWaitFigureForm> {
    Q_OBJECT

public:
    QxSelectionBeforeCommand_SelectionDlg(QxSelectionWaitFigureForm& form, QWidget* parent);
    void showFormValues() override;
    void accept() override;

private:
    // Made in this order, which is the tab order.
    QPlainTextEdit* prompt_;
    QxFormRowsLayout options_;
    QPushButton* switch_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class QxSelectionBeforeCommand_PartSelectionDlg : public QxFormOptionDlg<QxSelectionWaitPartForm> {
    Q_OBJECT

public:
    QxSelectionBeforeCommand_PartSelectionDlg(QxSelectionWaitPartForm& form, QWidget* parent);
    void showFormValues() override;
    void accept() override;

private:
    // Made in this order, which is the tab order.
    QPlainTextEdit* prompt_;
    QxFormRowsLayout options_;
    QPushButton* switch_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Installs (and removes) the four dialogs as the forms' windows; the
// program does it once at start-up.
void installSelectionDialogs(QWidget* dialogParent);
void removeSelectionDialogs();
bool selectionDialogsInstalled();
