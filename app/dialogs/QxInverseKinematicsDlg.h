#pragma once
// "インバースキネマティクス" (443), the option window of the inverse
// kinematics: "閉じる" (also Enter, Escape and the close box) ends the
// operation; "関節を固定" (1783) switches it to pinning joints.

#include "app/dialogs/QxFormOptionDialog.h"

class QCheckBox;
class QxInverseKinematicsForm;

class QxInverseKinematicsDlg : public QxFormOptionDialog<QxInverseKinematicsForm> {
    Q_OBJECT

public:
    explicit QxInverseKinematicsDlg(QxInverseKinematicsForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override { accept(); }
    void showFormValues() override;

private:
    void onFixJointsClicked();

    QCheckBox* fixJoints_ = nullptr;
};

void installInverseKinematicsWindow(QWidget* dialogParent);
void removeInverseKinematicsWindow();
