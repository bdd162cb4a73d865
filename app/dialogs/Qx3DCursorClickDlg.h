#pragma once
// "三次元カーソルの位置を直接指定" (225), the option dialog of placing the 3D
// cursor by a click: align to the normal (1256), the reference "中心",
// "下面", "上面" (1257-1259) and the centre fields (1234-1236).

#include "app/dialogs/QxCoordinateFields.h"
#include "interaction/Qx3DCursorClickForm.h"

#include "app/dialogs/QxOptionDialogBase.h"

#include <array>
#include <memory>

class QCheckBox;
class QRadioButton;

class Qx3DCursorClickDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    Qx3DCursorClickDlg(Qx3DCursorClickForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    Qx3DCursorClickForm& form_;
    QCheckBox* align_ = nullptr;
    std::array<QRadioButton*, 3> references_{};
    QxCoordinateFields centre_;
};

std::unique_ptr<QxOptionWindow> open3DCursorClickDlg(Qx3DCursorClickForm& form, QWidget* parent);
