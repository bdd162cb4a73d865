#pragma once
// "ロフト" (359), the modeless window of the loft: the prompt, "現在の曲線数："
// with the read-only count (1900), "閉じた曲面を作成" (1139), "前へ" (1576),
// "次へ" (1067), "完了" (1, the default button) and "ｷｬﾝｾﾙ" (2), which with
// Esc and the close box ends the operation.

#include "app/dialogs/QxFormOptionDlg.h"
#include "operations/QxLoftForm.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

class QxLoftDlg : public QxFormOptionDlg<QxLoftForm> {
    Q_OBJECT

public:
    QxLoftDlg(QxLoftForm& form, QWidget* parent = nullptr);

    // "完了": a refusal shows its message and the operation goes on.
    void accept() override;
    void showFormValues() override;

private:
    QPushButton* finish_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
    QCheckBox* closed_ = nullptr;
    QLineEdit* count_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openLoftDlg(QxLoftForm& form, QWidget* parent);
