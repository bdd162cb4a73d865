#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "interaction/QxBendForm.h"

#include <memory>

class QxOptionWindow;

// "曲げる" (IDD 267), modeless for the life of the bend operation: angle
// (1010), direction (1572) and range (1407) in the group "曲げ", with
// "適用" (1078), "0" (1621) and "閉じる" (2). The main window's shortcuts
// work while it has the focus.
class QxBendDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxBendDlg(QxBendForm& form, QWidget* parent = nullptr);

    // A bend made with the mouse: shown, and taken as the applied state.
    void setBend(float angle, float direction);

    void showFormValues() override { writeControls(); }

    void accept() override;
    void reject() override;

protected:
    // Enter is OK: it ends the operation, as "閉じる" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readControls();
    void writeControls();

    QxBendForm& form_;
    QxFormRowsLayout rows_;
};

// Shows the window at the form's place; the handle the operation keeps.
std::unique_ptr<QxOptionWindow> openBendDlg(QxBendForm& form, QWidget* parent);
