#pragma once
// The option dialogs of the control-point move's three tools, created
// hidden and shown only while their tool runs: "Arrange control points on
// line" (409), "制御点を平面上に整列" (408) and "制御点の拡大/縮小" (426).

#include "app/dialogs/QxOptionDialogBase.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class Qx3DViewInputEdit;
class QxArrangeOnLineForm;
class QxArrangeOnPlaneForm;
class QxIconToggleButton;
class QxScaleControlPointsForm;

class QxArrangeOnLineDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxArrangeOnLineDlg(QxArrangeOnLineForm& form, QWidget* parent);
    void showFormValues() override;
    void detach() override;
    void pressOk() override;
    void accept() override { pressOk(); }
    void reject() override;

private:
    bool readControls();

    QxArrangeOnLineForm* form_;
    std::array<Qx3DViewInputEdit*, 3> point1_{};
    std::array<Qx3DViewInputEdit*, 3> point2_{};
    QWidget* lower_ = nullptr;
    QxIconToggleButton* expand_ = nullptr;
};

class QxArrangeOnPlaneDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxArrangeOnPlaneDlg(QxArrangeOnPlaneForm& form, QWidget* parent);
    void showFormValues() override;
    void detach() override;
    void pressOk() override;
    void accept() override { pressOk(); }
    void reject() override;

private:
    bool readControls();

    QxArrangeOnPlaneForm* form_;
    std::array<std::array<Qx3DViewInputEdit*, 3>, 3> points_{};
    QWidget* lower_ = nullptr;
    QxIconToggleButton* expand_ = nullptr;
};

class QxScaleControlPointsDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxScaleControlPointsDlg(QxScaleControlPointsForm& form, QWidget* parent);
    void showFormValues() override;
    void detach() override;
    void accept() override { reject(); }
    void reject() override;

private:
    bool readControls();

    QxScaleControlPointsForm* form_;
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
    QxIconToggleButton* expand_ = nullptr;
};

// The handle of a dialog that opens hidden at the views' corner.
std::unique_ptr<QxOptionWindow> openHiddenOptionDialog(QxOptionDialogBase* dialog,
                                                       const QPoint& at);
