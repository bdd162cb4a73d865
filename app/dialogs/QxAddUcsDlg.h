#pragma once
// "ユーザー座標系の追加" (650), the option dialog of adding a user coordinate
// system: the name (1098), the origin and the X and Y directions, the 3D
// cursor button (1380) and the ">>" toggle (1061) between the compact size
// (origin only) and the full one.

#include "app/dialogs/QxCoordinateFields.h"
#include "interaction/QxAddUcsForm.h"

#include "app/dialogs/QxOptionDialogBase.h"

#include <memory>

class QLineEdit;
class QxIconToggleButton;

class QxAddUcsDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxAddUcsDlg(QxAddUcsForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    void readFields();
    void showCollapsed();
    void refuse(const std::u16string& message);

    QxAddUcsForm& form_;
    QLineEdit* name_ = nullptr;
    QxCoordinateFields origin_;
    QxCoordinateFields xDirection_;
    QxCoordinateFields yDirection_;
    QxIconToggleButton* toggle_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openAddUcsDlg(QxAddUcsForm& form, QWidget* parent);
