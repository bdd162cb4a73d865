#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxEqualizeSpacingForm.h"

// "等間隔にする" (IDD 373): in which directions a surface's control points are
// evened out, "横方向" (1617) and "縦方向" (1618).
class QxEqualizeSpacingDlg : public QxFormRowsDlgBase<QxEqualizeSpacingForm> {
    Q_OBJECT

public:
    explicit QxEqualizeSpacingDlg(QxEqualizeSpacingForm& form, QWidget* parent = nullptr);
    void accept() override;
};

using QxEqualizeSpacingDialogRunner =
    QxFormDialogRunner<QxEqualizeSpacingDialog, QxEqualizeSpacingDlg, QxEqualizeSpacingForm>;
