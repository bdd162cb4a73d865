#pragma once
// "切れ目" (735), the modeless window of the slit: "隙間：" (2285, a
// non-negative real), "切れ目を入れる" (2284, enabled while the picked edges
// can cut; reads the gap first) and "終了" (2283), which with Esc and the
// close box ends the operation.

#include "app/dialogs/QxFormOptionDialog.h"
#include "app/dialogs/QxFormRowsLayout.h"
#include "operations/QxSlitForm.h"

#include <memory>

class QxSlitDlg final : public QxFormOptionDialog<QxSlitForm> {
    Q_OBJECT

public:
    QxSlitDlg(QxSlitForm& form, QWidget* parent = nullptr);

    // Enter does not end the operation.
    void accept() override {}
    void reject() override;
    void showFormValues() override;

private:
    QxFormRowsLayout rows_;
};

std::unique_ptr<QxOptionWindow> openSlitDlg(QxSlitForm& form, QWidget* parent);
