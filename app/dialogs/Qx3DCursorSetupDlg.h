#pragma once

#include "app/dialogs/QxCollapsibleOptionDialog.h"
#include "interaction/Qx3DCursorSetupForm.h"

class QAbstractButton;
class QRadioButton;
class QCheckBox;
class QWidget;
class Qx3DViewInputEdit;

// "三次元カーソルの設定" (dialog 213) over a Qx3DCursorSetupForm: the mode
// radios 1547 "移動", 1499 "回転", 1548 "拡大/縮小", ">>" 1061 (collapsed: only
// the top row), centre 1234-1236, direction 1075, 1077, 1076, sizes 1237,
// 1239, 1241 with their "0" buttons 1716, 1718, 1717, "立方体" 1790, "適用"
// 1078, OK and Cancel (also the close box and Escape). Each button reads the
// edits into the form before the form's rule runs.
class Qx3DCursorSetupDlg : public QxCollapsibleOptionDialog<Qx3DCursorSetupForm> {
    Q_OBJECT

public:
    Qx3DCursorSetupDlg(Qx3DCursorSetupForm& form, QWidget* parent);

    void showFormValues() override;

private:
    void readFields() override;

    Qx3DViewInputEdit* edits_[9] = {};
    QRadioButton* modes_[3] = {};
    QCheckBox* cube_ = nullptr;
};
