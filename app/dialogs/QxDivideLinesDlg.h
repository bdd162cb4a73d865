#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxDivideLinesForm.h"

// "選択された線分の分割" (IDD 178): the number of equal parts (1111) with its
// up-down control (1113).
class QxDivideLinesDlg : public QxFormRowsDlgBase<QxDivideLinesForm> {
    Q_OBJECT

public:
    explicit QxDivideLinesDlg(QxDivideLinesForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    // The up-down control: the count minus the position change, kept within
    // the form's limits.
    void spin(int positionChange);
};

using QxDivideLinesDialogRunner =
    QxFormDialogRunner<QxDivideLinesDialog, QxDivideLinesDlg, QxDivideLinesForm>;
