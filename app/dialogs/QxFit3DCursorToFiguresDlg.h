#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxFit3DCursorForm.h"

#include "app/dialogs/QxFormRowsLayout.h"

#include <QDialog>

// "三次元カーソルを図形にフィット" (dialog 712): radio 2218 "図形の方向に
// 合わせる" (mode 0) or 2219 "座標の方向に合わせる" (mode 1). However the
// dialog closes, the chosen mode is written back to the form.
class QxFit3DCursorToFiguresDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxFit3DCursorToFiguresDlg(QxFit3DCursorForm& form, QWidget* parent = nullptr);
    void done(int result) override;

private:
    QxFit3DCursorForm& form_;
    QxFormRowsLayout rows_;
};

using QxFit3DCursorDialogRunner =
    QxFormDialogRunner<QxFit3DCursorDialog, QxFit3DCursorToFiguresDlg, QxFit3DCursorForm>;
