#pragma once
// "回転角度の刻み幅" (dialog 224), modal, over a QxRotationStepForm:
// "一度に回転する角度：" 1010 followed by "度", and "常に回転角度を制限"
// 2222. OK with an angle that is not above 0 shows the form's message and
// stays open.

#include "figures/core/QxFormDialog.h"
#include "view/QxRotationStepForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

class QxRotationStepDlg : public QxFormRowsDlgBase<QxRotationStepForm> {
    Q_OBJECT

public:
    QxRotationStepDlg(QxRotationStepForm& form, QWidget* parent = nullptr);

    void accept() override;
};

// The runner the program installs for the rotation-step command.
class QxRotationStepDialogRunner : public QxFormDialog<QxRotationStepForm> {
public:
    explicit QxRotationStepDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxRotationStepForm& form) override;

private:
    QWidget* parent_;
};
