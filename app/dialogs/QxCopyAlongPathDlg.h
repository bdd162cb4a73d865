#pragma once
// "経路に沿った複製" (370), the modeless window of the copy along a path: the
// prompt, "複製回数：" (1199, 1 … 10000) with "+1" (1609, shown while
// "中心を合わせる" 1109 is checked), "回転：" (1572) in degrees, "拡大：" (1251)
// as a factor, OK (1, enabled while a path is selected) and "ｷｬﾝｾﾙ" (2).

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxSweepDlgParts.h"
#include "operations/QxCopyAlongPathForm.h"

#include <memory>

class QLabel;
class QPushButton;

class QxCopyAlongPathDlg : public QxSweepOptionDlg<QxCopyAlongPathForm> {
    Q_OBJECT

public:
    QxCopyAlongPathDlg(QxCopyAlongPathForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

protected:
    bool takeFields() override;

private:
    QxFormRowsLayout rows_;
    QLabel* plusOne_ = nullptr;
    QPushButton* ok_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openCopyAlongPathDlg(QxCopyAlongPathForm& form, QWidget* parent);
