#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxDivideLinesForm.h"

#include <QDialog>

// "選択された線分の分割" (IDD 178): the number of equal parts (1111) with its
// up-down control (1113).
class QxDivideLinesDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxDivideLinesDlg(QxDivideLinesForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    // The up-down control: the count minus the position change, kept within
    // the form's limits.
    void spin(int positionChange);

    QxDivideLinesForm& form_;
    QxFormRowsLayout rows_;
};

using QxDivideLinesDialogRunner =
    QxFormDialogRunner<QxDivideLinesDialog, QxDivideLinesDlg, QxDivideLinesForm>;
