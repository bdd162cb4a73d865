#pragma once
// "制御点の移動" (dialog 207; the animated operation's 675 adds the four
// animation buttons) over a QxMoveControlPointsForm. Every control is named
// after its id; every button reads the controls into the form first.

#include "app/dialogs/QxControlPointToolDlgBase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;
class Qx3DViewInputEdit;
class QxMoveControlPointsForm;

class QxMoveControlPointsDlg : public QxControlPointToolDlg {
    Q_OBJECT

public:
    QxMoveControlPointsDlg(QxMoveControlPointsForm& form, QWidget* parent);

    void showFormValues() override;
    // Enter and Esc end the operation.
    void accept() override;
    void reject() override;

private:
    bool readControls();
    QxMoveControlPointsForm* moveForm() const;

    QRadioButton* pointMove_ = nullptr;
    QRadioButton* deformation_ = nullptr;
    QCheckBox* moveToPoint_ = nullptr;
    QPushButton* deselect_ = nullptr;
    std::array<QPushButton*, 4> modeButtons_{};
    QPushButton* reset_ = nullptr;
    std::array<QPushButton*, 4> pathButtons_{};
    QGroupBox* moveGroup_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> values_{};
    QCheckBox* showCoordinates_ = nullptr;
    QPushButton* apply_ = nullptr;
    QCheckBox* hideGuide_ = nullptr;
    QGroupBox* deformationGroup_ = nullptr;
    QCheckBox* range_ = nullptr;
    QComboBox* radial_ = nullptr;
    QComboBox* axial_ = nullptr;
    Qx3DViewInputEdit* radius_ = nullptr;
    Qx3DViewInputEdit* axisLength_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openMoveControlPointsDlg(QxMoveControlPointsForm& form,
                                                         QWidget* parent);
