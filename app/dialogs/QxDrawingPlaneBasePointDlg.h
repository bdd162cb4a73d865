#pragma once

#include "app/dialogs/QxOptionDialogBase.h"

class QRadioButton;
class QWidget;
class QxDrawingPlaneBasePointForm;
class Qx3DViewInputEdit;
class QxIconToggleButton;

// "描画平面の基準点の移動" (dialog 160) over a QxDrawingPlaneBasePointForm:
// radios 1547 "移動" and 2102 "直接指定", ">>" 1061, the base point 1020,
// 1022, 1024 in the group "基準点", "適用" 1333, "初期位置" 2104, OK and
// Cancel (also the close box and Escape).
class QxDrawingPlaneBasePointDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxDrawingPlaneBasePointDlg(QxDrawingPlaneBasePointForm& form, QWidget* parent);

    void pressOk() override;
    void showFormValues() override;
    // The operation ended: the dialog no longer touches the form.
    void detach() override { form_ = nullptr; }
    void reject() override;

private:
    void readFields();
    void setCollapsed(bool collapsed);

    QxDrawingPlaneBasePointForm* form_;
    Qx3DViewInputEdit* edits_[3] = {};
    QRadioButton* modes_[2] = {};
    QxIconToggleButton* expand_ = nullptr;
    QWidget* lower_ = nullptr;
};
