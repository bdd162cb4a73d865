#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxEqualizeSpacingForm.h"

#include <QDialog>

// "等間隔にする" (IDD 373): in which directions a surface's control points are
// evened out, "横方向" (1617) and "縦方向" (1618).
class QxEqualizeSpacingDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxEqualizeSpacingDlg(QxEqualizeSpacingForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxEqualizeSpacingForm& form_;
    QxFormRowsLayout rows_;
};

using QxEqualizeSpacingDialogRunner =
    QxFormDialogRunner<QxEqualizeSpacingDialog, QxEqualizeSpacingDlg, QxEqualizeSpacingForm>;
