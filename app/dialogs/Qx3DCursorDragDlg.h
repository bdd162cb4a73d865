#pragma once
// "三次元カーソルをドラッグで指定" (283), the option dialog of placing the 3D
// cursor by dragging: the mode radios, the reference radios of group
// "基準", "中心から指定", the ">>" toggle between the compact and the full
// size, the centre, direction and size fields with "適用", OK and Cancel.

#include "app/dialogs/QxCoordinateFields.h"
#include "interaction/Qx3DCursorDragForm.h"

#include "app/dialogs/QxOptionDialogBase.h"

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QxIconToggleButton;

class Qx3DCursorDragDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    Qx3DCursorDragDlg(Qx3DCursorDragForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    void readFields();
    void showMode();
    void showCollapsed();

    Qx3DCursorDragForm& form_;
    std::array<QRadioButton*, 3> modes_{};
    QGroupBox* referenceGroup_ = nullptr;
    std::array<QRadioButton*, 3> references_{};
    QCheckBox* fromCentre_ = nullptr;
    QxIconToggleButton* toggle_ = nullptr;
    QxCoordinateFields centre_;
    QxCoordinateFields direction_;
    QxCoordinateFields size_;
};

std::unique_ptr<QxOptionWindow> open3DCursorDragDlg(Qx3DCursorDragForm& form, QWidget* parent);
