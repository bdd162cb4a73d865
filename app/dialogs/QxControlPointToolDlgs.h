#pragma once
// The option dialogs of the control-point move's three tools, created
// hidden and shown only while their tool runs: "Arrange control points on
// line" (409), "制御点を平面上に整列" (408) and "制御点の拡大/縮小" (426).

#include "app/dialogs/QxControlPointToolDlgBase.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QxArrangeOnLineForm;
class QxArrangeOnPlaneForm;
class QxScaleControlPointsForm;

class QxArrangeOnLineDlg : public QxArrangeToolDlg {
    Q_OBJECT

public:
    QxArrangeOnLineDlg(QxArrangeOnLineForm& form, QWidget* parent);
};

class QxArrangeOnPlaneDlg : public QxArrangeToolDlg {
    Q_OBJECT

public:
    QxArrangeOnPlaneDlg(QxArrangeOnPlaneForm& form, QWidget* parent);
};

class QxScaleControlPointsDlg : public QxControlPointToolDlg {
    Q_OBJECT

public:
    QxScaleControlPointsDlg(QxScaleControlPointsForm& form, QWidget* parent);
    void showFormValues() override;
    void accept() override { reject(); }
    void reject() override;

private:
    bool readControls();
    QxScaleControlPointsForm* scaleForm() const;

    QCheckBox* byDirection_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> values_{};
    std::array<QLabel*, 3> timesLabels_{};
    QCheckBox* sameRatio_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> centre_{};
    QCheckBox* specifyCentre_ = nullptr;
    QPushButton* selectionCentre_ = nullptr;
    QWidget* lower_ = nullptr;
};

// The handle of a dialog that opens hidden at the views' corner.
std::unique_ptr<QxOptionWindow> openHiddenOptionDialog(QxOptionDialogBase* dialog,
                                                       const QPoint& at);
