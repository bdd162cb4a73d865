#pragma once

#include "app/dialogs/QxMeasureDialogParts.h"
#include "interaction/QxMeasureAngleForm.h"

class QLineEdit;
class QRadioButton;
class QxIconToggleButton;

// "角度の測定" (IDD 289): how the angle is given (2218, 2227, 2228) and the
// angle in degrees and radians (1429, 1430) in the compact frame 1063; the
// angles in the XY, YZ and ZX planes (1431-1436) in the full frame 1065.
class QxMeasureAngleDlg : public QxMeasureToolDialog {
    Q_OBJECT

public:
    QxMeasureAngleDlg(QxMeasureAngleForm& form, QWidget* parent = nullptr);
    void showFormValues() override;

private:
    void applyCollapsed();
    void chooseMode(int mode);

    QxMeasureAngleForm& form_;
    QRadioButton* modes_[3] = {};
    Qx3DViewInputEdit* degrees_ = nullptr;
    Qx3DViewInputEdit* radians_ = nullptr;
    QLineEdit* projected_[6] = {};
    QxIconToggleButton* toggle_ = nullptr;
    QWidget* full_ = nullptr;
};
