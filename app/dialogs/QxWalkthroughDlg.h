#pragma once

#include "app/dialogs/QxFormOptionDialog.h"

#include <memory>

class QCheckBox;
class QRadioButton;
class QScrollBar;
class QWidget;
class Qx3DViewInputEdit;
class QxWalkthroughForm;

// "ウォークスルー" (dialog 249) over a QxWalkthroughForm: radios 1321 "前後",
// 1323 "上下左右移動", 1322 "回転", 1325 "傾き", the speed edit 1587 with
// its scroll bar 1709, check boxes 1822 "XY平面上を移動" and 1711
// "視点を傾ける", 1482 "カメラ経路に\n追加" and 1320 "閉じる" (also Enter,
// Escape and the close box).
class QxWalkthroughDlg : public QxFormOptionDialog<QxWalkthroughForm> {
    Q_OBJECT

public:
    QxWalkthroughDlg(QxWalkthroughForm& form, QWidget* parent);

    void pressOk() override;
    void reject() override;
    void showFormValues() override;

private:
    // The controls' values into the form; false when the speed does not parse.
    bool readValues();

    QRadioButton* kinds_[4] = {};
    Qx3DViewInputEdit* speed_ = nullptr;
    QScrollBar* bar_ = nullptr;
    QCheckBox* xyPlane_ = nullptr;
    QCheckBox* tilt_ = nullptr;
};

// The dialog at the option windows' origin, handed to the operation.
std::unique_ptr<QxOptionWindow> openWalkthroughDlg(QxWalkthroughForm& form, QWidget* parent);
