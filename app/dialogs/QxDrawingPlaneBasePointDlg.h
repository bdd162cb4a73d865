#pragma once

#include "app/dialogs/QxCollapsibleOptionDialog.h"
#include "interaction/QxDrawingPlaneBasePointForm.h"

class QRadioButton;
class QWidget;
class Qx3DViewInputEdit;

// "描画平面の基準点の移動" (dialog 160) over a QxDrawingPlaneBasePointForm:
// radios 1547 "移動" and 2102 "直接指定", ">>" 1061, the base point 1020,
// 1022, 1024 in the group "基準点", "適用" 1333, "初期位置" 2104, OK and
// Cancel (also the close box and Escape).
class QxDrawingPlaneBasePointDlg : public QxCollapsibleOptionDialog<QxDrawingPlaneBasePointForm> {
    Q_OBJECT

public:
    QxDrawingPlaneBasePointDlg(QxDrawingPlaneBasePointForm& form, QWidget* parent);

    void showFormValues() override;

private:
    void readFields() override;

    Qx3DViewInputEdit* edits_[3] = {};
    QRadioButton* modes_[2] = {};
};
