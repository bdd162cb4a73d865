#pragma once
// The two modeless windows of the border extension, both "縁の押し出し":
// the selection (732) with its prompt, OK (1, enabled while an edge is
// picked) and "キャンセル" (2); and the move (731) with "距離で指定" (2276),
// the group "移動距離" of "Ｘ：", "Ｙ：", "Ｚ：" (1670-1672 in the axis
// colours) over 1020, 1022, 1024 (in distance mode only 1020, labelled
// "距離：", 1694), "適用" (1078), "0" (1621), "縦の分割数：" (1146, 0 … 10000),
// "縁選択へ" (2277, the default button) and "終了" (1). Esc and the close
// box end the operation.

#include "app/dialogs/QxOffsetModeDlg.h"
#include "operations/QxExtendEdgesForms.h"

#include <memory>

class QPushButton;

class QxExtendEdges_SelectionDlg final : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxExtendEdges_SelectionDlg(QxExtendEdgesSelectionForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;
    void detach() override { form_ = nullptr; }

private:
    QxExtendEdgesSelectionForm* form_;
    QPushButton* ok_ = nullptr;
};

class QxExtendEdgesDlg final : public QxOffsetFormDlg<QxExtendEdgesForm> {
    Q_OBJECT

public:
    QxExtendEdgesDlg(QxExtendEdgesForm& form, QWidget* parent = nullptr);

    // Enter presses the default button, "縁選択へ".
    void accept() override;
    // What "終了" (1) does.
    void pressOk() override;
    void reject() override;

protected:
    void zeroOffset() override;
};

std::unique_ptr<QxOptionWindow> openExtendEdgesSelectionDlg(QxExtendEdgesSelectionForm& form,
                                                            QWidget* parent);
std::unique_ptr<QxOptionWindow> openExtendEdgesDlg(QxExtendEdgesForm& form, QWidget* parent);
