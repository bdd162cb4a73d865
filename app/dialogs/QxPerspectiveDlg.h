#pragma once
// "パースの設定" (dialog 152) over a QxPerspectiveForm: "パース角度：" 1010
// and "画面までの距離：" 1168 (non-negative reals), "適用" 1078, OK and
// Cancel (also Escape and the close box).

#include "app/dialogs/QxOptionDialogBase.h"
#include "view/QxPerspectiveForm.h"

class Qx3DViewInputEdit;

class QxPerspectiveDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxPerspectiveDlg(QxPerspectiveForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;
    void detach() override { form_ = nullptr; }

private:
    void readFields();

    QxPerspectiveForm* form_;
    Qx3DViewInputEdit* angle_ = nullptr;
    Qx3DViewInputEdit* distance_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openPerspectiveDlg(QxPerspectiveForm& form, QWidget* parent);
