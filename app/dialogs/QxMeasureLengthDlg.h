#pragma once

#include "app/dialogs/QxMeasureDialogParts.h"
#include "interaction/QxMeasureLengthForm.h"

class QComboBox;
class QxIconToggleButton;

// "長さの測定" (IDD 260): the length (1168) in the compact frame 1359; the two
// points (1035/1038/1039, 1025/1026/1027), the differences (1042/1046/1049),
// the plane combo 1360 and the plane distance (1361) in the full frame 1362.
// Choosing a plane recomputes the plane distance.
class QxMeasureLengthDlg : public QxMeasureToolDialog {
    Q_OBJECT

public:
    QxMeasureLengthDlg(QxMeasureLengthForm& form, QWidget* parent = nullptr);
    void showFormValues() override;

private:
    void applyCollapsed();

    QxMeasureLengthForm& form_;
    Qx3DViewInputEdit* length_ = nullptr;
    Qx3DViewInputEdit* first_[3] = {};
    Qx3DViewInputEdit* second_[3] = {};
    Qx3DViewInputEdit* delta_[3] = {};
    Qx3DViewInputEdit* planeDistance_ = nullptr;
    QComboBox* plane_ = nullptr;
    QxIconToggleButton* toggle_ = nullptr;
    QWidget* full_ = nullptr;
};
