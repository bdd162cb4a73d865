#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxDrawingPlaneGridForm.h"

// "描画平面のグリッドの設定" (dialog 649): the grid spacing (edit 1244, a
// non-negative real stepping down to 1e-5 at least) and the grid lines shown
// per side (edit 1195, a non-negative integer stepping down to 1 at least).
// OK writes both into the form.
class QxDrawingPlaneGridSetupDlg : public QxFormRowsDlgBase<QxDrawingPlaneGridForm> {
    Q_OBJECT

public:
    explicit QxDrawingPlaneGridSetupDlg(QxDrawingPlaneGridForm& form, QWidget* parent = nullptr);
    ~QxDrawingPlaneGridSetupDlg() override;
    void accept() override;
};

using QxDrawingPlaneGridDialogRunner =
    QxFormDialogRunner<QxDrawingPlaneGridDialog, QxDrawingPlaneGridSetupDlg,
                       QxDrawingPlaneGridForm>;
