#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxChamferForm.h"

#include <QDialog>

// "面取り" (IDD 269): the length cut off on either side of a corner (1168).
class QxChamferDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxChamferDlg(QxChamferForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxChamferForm& form_;
    QxFormRowsLayout rows_;
};

using QxChamferDialogRunner = QxFormDialogRunner<QxChamferDialog, QxChamferDlg, QxChamferForm>;
