#pragma once
// "パースの設定" (dialog 152) over a QxViewAngleForm: "パース角度：" 1010
// and "画面までの距離：" 1168 (non-negative reals), "適用" 1078, OK and
// Cancel (also Escape and the close box).

#include "app/dialogs/QxFormOptionDialog.h"
#include "view/QxViewAngleForm.h"

class Qx3DViewInputEdit;

class QxViewAngleDlg : public QxFormOptionDialog<QxViewAngleForm> {
    Q_OBJECT

public:
    QxViewAngleDlg(QxViewAngleForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    void readFields();

    Qx3DViewInputEdit* angle_ = nullptr;
    Qx3DViewInputEdit* distance_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openViewAngleDlg(QxViewAngleForm& form, QWidget* parent);
