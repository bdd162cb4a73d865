#pragma once
// The modeless windows of the thickness, "厚み付け" (490), and the partial
// push, "部分押し出し" (491): "法線方向に移動" (1640), the group "移動距離"
// with "Ｘ：", "Ｙ：", "Ｚ：" (1670-1672 in the axis colours) over 1020, 1022,
// 1024 (in normal mode only 1020 shows, labelled "距離：", 1694), "適用"
// (1078), "0" (1621), "縦の分割数：" (1146, 1 … 10000), OK (1) and "ｷｬﾝｾﾙ"
// (2). OK, "適用" and the mode switch read the fields first; Esc, the close
// box and "ｷｬﾝｾﾙ" revert and end the operation.

#include "app/dialogs/QxOffsetModeDlg.h"
#include "operations/QxShellOffsetForm.h"

#include <memory>

class QxShellOffsetDlg : public QxOffsetFormDlg<QxShellOffsetForm> {
    Q_OBJECT

public:
    QxShellOffsetDlg(QxShellOffsetForm& form, int dialogId, const QString& title,
                     QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

protected:
    void zeroOffset() override;
};

class QxGiveThicknessDlg final : public QxShellOffsetDlg {
    Q_OBJECT

public:
    explicit QxGiveThicknessDlg(QxGiveThicknessForm& form, QWidget* parent = nullptr)
        : QxShellOffsetDlg(form, QxGiveThicknessForm::dialogId, QStringLiteral("厚み付け"),
                           parent) {}
};

class QxPushPartDlg final : public QxShellOffsetDlg {
    Q_OBJECT

public:
    explicit QxPushPartDlg(QxPushPartForm& form, QWidget* parent = nullptr)
        : QxShellOffsetDlg(form, QxPushPartForm::dialogId, QStringLiteral("部分押し出し"), parent) {
    }
};

std::unique_ptr<QxOptionWindow> openGiveThicknessDlg(QxGiveThicknessForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openPushPartDlg(QxPushPartForm& form, QWidget* parent);
