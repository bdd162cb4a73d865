#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxBevelForm.h"

#include <QDialog>

// "べベル" (IDD 273): the inward (1383) and upward (1384) amounts, the
// section shape (1386) and the division count (1111). OK refuses two zero
// amounts with a message and stays open; the count stays within 1..10000.
class QxBevelDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxBevelDlg(QxBevelForm& form, QWidget* parent = nullptr);
    ~QxBevelDlg() override;
    void accept() override;

private:
    QxBevelForm& form_;
    QxFormRowsLayout rows_;
};

using QxBevelDialogRunner = QxFormDialogRunner<QxBevelDialog, QxBevelDlg, QxBevelForm>;
