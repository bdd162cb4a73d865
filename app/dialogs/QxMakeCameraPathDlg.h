#pragma once

#include "app/dialogs/QxOptionDialogBase.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class Qx3DViewInputEdit;
class QxMakeCameraPathForm;

// "ポリラインからカメラ経路の作成" (dialog 284) over a QxMakeCameraPathForm:
// the name 1098, the look modes 1410, 1411, 1419 and the look vector 1020,
// 1022, 1024 (labels 1413-1415 in the axis colours) in the group 1412, OK
// and Cancel (also the close box and Escape). Refusals are shown as dialog
// messages; OK and Cancel end the operation, whose end closes the window.
class QxMakeCameraPathDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxMakeCameraPathDlg(QxMakeCameraPathForm& form, QWidget* parent);

    void pressOk() override;
    void reject() override;
    void showFormValues() override;
    void detach() override;

private:
    void readFields();
    void showModeState();

    QxMakeCameraPathForm* form_;
    Qx3DViewInputEdit* name_ = nullptr;
    QRadioButton* modes_[3] = {};
    Qx3DViewInputEdit* edits_[3] = {};
    QLabel* labels_[3] = {};
    QGroupBox* group_ = nullptr;
};

// The window the program installs for the form: over `parent`, at the view
// manager's corner (5 pixels in with desktop composition).
std::unique_ptr<QxOptionWindow> openMakeCameraPathDlg(QxMakeCameraPathForm& form, QWidget* parent);
