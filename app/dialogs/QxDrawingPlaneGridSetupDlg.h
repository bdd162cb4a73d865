#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxDrawingPlaneGridForm.h"

#include <QDialog>

// "描画平面のグリッドの設定" (dialog 649): the grid spacing (edit 1244, a
// non-negative real stepping down to 1e-5 at least) and the grid lines shown
// per side (edit 1195, a non-negative integer stepping down to 1 at least).
// OK writes both into the form.
class QxDrawingPlaneGridSetupDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxDrawingPlaneGridSetupDlg(QxDrawingPlaneGridForm& form, QWidget* parent = nullptr);
    ~QxDrawingPlaneGridSetupDlg() override;
    void accept() override;

private:
    QxDrawingPlaneGridForm& form_;
    QxFormRowsLayout rows_;
};

using QxDrawingPlaneGridDialogRunner =
    QxFormDialogRunner<QxDrawingPlaneGridDialog, QxDrawingPlaneGridSetupDlg,
                       QxDrawingPlaneGridForm>;
