#pragma once
// "経路に沿った押し出し" (254), the modeless window of the sweep along a
// path: the prompt, "中心を合わせる" (1109), "両端に面を作成" (1347, disabled
// unless a closed polyline is among the cross-sections), "回転：" (1572) in
// degrees, "拡大：" (1251) as a factor, OK (1, enabled while a path is
// selected) and "ｷｬﾝｾﾙ" (2).

#include "app/dialogs/QxOptionDialogBase.h"
#include "operations/QxSweepAlongPathForm.h"

#include <memory>

class QCheckBox;
class QPushButton;
class Qx3DViewInputEdit;

class QxSweepAlongPathDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxSweepAlongPathDlg(QxSweepAlongPathForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;
    void detach() override { form_ = nullptr; }

private:
    // False, taking nothing, when a number field holds no number.
    bool readFields();

    QxSweepAlongPathForm* form_;
    QCheckBox* alignCentre_ = nullptr;
    QCheckBox* endFaces_ = nullptr;
    Qx3DViewInputEdit* twist_ = nullptr;
    Qx3DViewInputEdit* scale_ = nullptr;
    QPushButton* ok_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openSweepAlongPathDlg(QxSweepAlongPathForm& form, QWidget* parent);
