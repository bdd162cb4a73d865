#pragma once
// "線の延長" (454), the modeless window of the line extension: the value's
// label (2092, "距離：" or "角度："), the value (1168) and "適用" (1333), both
// enabled once an end is selected, the modes "ドラッグ" (1485) and
// "延長先の面を指定" (1814), and "閉じる" (2), which with Esc and the close
// box ends the operation. The typed value is written through to the form.

#include "app/dialogs/QxFormOptionDialog.h"
#include "app/dialogs/QxFormRowsLayout.h"
#include "operations/QxExtendLineForm.h"

#include <memory>

class QLabel;

class QxExtendLineDlg : public QxFormOptionDialog<QxExtendLineForm> {
    Q_OBJECT

public:
    QxExtendLineDlg(QxExtendLineForm& form, QWidget* parent = nullptr);

    // Enter does not end the operation.
    void accept() override {}
    void reject() override;
    void showFormValues() override;

private:
    QxFormRowsLayout rows_;
    QLabel* label_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openExtendLineDlg(QxExtendLineForm& form, QWidget* parent);
