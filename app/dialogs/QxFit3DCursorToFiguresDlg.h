#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxFit3DCursorForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

// "三次元カーソルを図形にフィット" (dialog 712): radio 2218 "図形の方向に
// 合わせる" (mode 0) or 2219 "座標の方向に合わせる" (mode 1). However the
// dialog closes, the chosen mode is written back to the form.
class QxFit3DCursorToFiguresDlg : public QxFormRowsDlgBase<QxFit3DCursorForm> {
    Q_OBJECT

public:
    explicit QxFit3DCursorToFiguresDlg(QxFit3DCursorForm& form, QWidget* parent = nullptr);
    void done(int result) override;
};

using QxFit3DCursorDialogRunner =
    QxFormDialogRunner<QxFit3DCursorDialog, QxFit3DCursorToFiguresDlg, QxFit3DCursorForm>;
