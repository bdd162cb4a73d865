#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxBevelForm.h"

// "べベル" (IDD 273): the inward (1383) and upward (1384) amounts, the
// section shape (1386) and the division count (1111). OK refuses two zero
// amounts with a message and stays open; the count stays within 1..10000.
class QxBevelDlg : public QxFormRowsDlgBase<QxBevelForm> {
    Q_OBJECT

public:
    explicit QxBevelDlg(QxBevelForm& form, QWidget* parent = nullptr);
    ~QxBevelDlg() override;
    void accept() override;
};

using QxBevelDialogRunner = QxFormDialogRunner<QxBevelDialog, QxBevelDlg, QxBevelForm>;
