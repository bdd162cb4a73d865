#pragma once

#include "interaction/QxMoveStepForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

// "動く距離の刻み幅" (dialog 222), modal, over a QxMoveStepForm: "一度に動く
// 距離：" 1222 and "常に移動距離を制限" 2222. OK with a negative step shows
// the form's message and stays open.
class QxMoveStepDlg : public QxFormRowsDlgBase<QxMoveStepForm> {
    Q_OBJECT

public:
    QxMoveStepDlg(QxMoveStepForm& form, QWidget* parent = nullptr);

    void accept() override;
};
