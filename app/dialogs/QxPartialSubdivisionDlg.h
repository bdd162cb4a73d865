#pragma once

#include "mesh/QxPartialSubdivisionForm.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;
class Qx3DViewInputEdit;

// Dialog 233 "三角形メッシュの部分分割": whether the triangles around the
// selection are divided too. The mode choice and its angle stay hidden; OK
// always hands back the plane mode. The values are remembered for the run.
class QxPartialSubdivisionDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxPartialSubdivisionDlg(QWidget* parent = nullptr);

    // Valid after OK.
    int subdivisionMode() const { return form_.subdivisionMode; }
    float subdivisionAngle() const { return form_.subdivisionAngle; }
    bool subdivideSurroundings() const { return form_.subdivideSurroundings; }

    void accept() override;

private:
    void updateEnabling();

    QxPartialSubdivisionForm form_;
    QCheckBox* surroundings_ = nullptr;
    QRadioButton* plane_ = nullptr;
    QRadioButton* curved_ = nullptr;
    QLabel* angleLabel_ = nullptr;
    Qx3DViewInputEdit* angle_ = nullptr;
};
