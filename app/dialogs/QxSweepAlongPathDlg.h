#pragma once
// "経路に沿った押し出し" (254), the modeless window of the sweep along a
// path: the prompt, "中心を合わせる" (1109), "両端に面を作成" (1347, disabled
// unless a closed polyline is among the cross-sections), "回転：" (1572) in
// degrees, "拡大：" (1251) as a factor, OK (1, enabled while a path is
// selected) and "ｷｬﾝｾﾙ" (2).

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxSweepDlgParts.h"
#include "operations/QxSweepAlongPathForm.h"

#include <memory>

class QPushButton;

class QxSweepAlongPathDlg : public QxSweepOptionDlg<QxSweepAlongPathForm> {
    Q_OBJECT

public:
    QxSweepAlongPathDlg(QxSweepAlongPathForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

protected:
    bool takeFields() override;

private:
    QxFormRowsLayout rows_;
    QPushButton* ok_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openSweepAlongPathDlg(QxSweepAlongPathForm& form, QWidget* parent);
