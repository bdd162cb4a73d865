#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxChamferForm.h"

// "面取り" (IDD 269): the length cut off on either side of a corner (1168).
class QxChamferDlg : public QxFormRowsDlgBase<QxChamferForm> {
    Q_OBJECT

public:
    explicit QxChamferDlg(QxChamferForm& form, QWidget* parent = nullptr);
    void accept() override;
};

using QxChamferDialogRunner = QxFormDialogRunner<QxChamferDialog, QxChamferDlg, QxChamferForm>;
