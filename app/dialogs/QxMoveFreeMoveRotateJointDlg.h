#pragma once
// "自由移動回転関節の移動" (704): the modeless window of the free
// move/rotate joint operation over its form: the drag mode, the translation
// and the rotation (degrees) with their "0" buttons, "適用", "閉じる" and
// ">>", which shows only the top strip.

#include "app/dialogs/QxOptionDialogBase.h"

#include <array>

class QRadioButton;
class QWidget;
class Qx3DViewInputEdit;
class QxMoveFreeMoveRotateJointForm;

class QxMoveFreeMoveRotateJointDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxMoveFreeMoveRotateJointDlg(QxMoveFreeMoveRotateJointForm& form, QWidget* parent);
    void showFormValues() override;
    void detach() override;
    void accept() override;
    void reject() override { accept(); }

private:
    bool readFields();
    void showCollapsed();

    QxMoveFreeMoveRotateJointForm* form_;
    QRadioButton* move_ = nullptr;
    QRadioButton* rotate_ = nullptr;
    std::array<Qx3DViewInputEdit*, 6> edits_{};
    QWidget* lower_ = nullptr;
    QxIconToggleButton* toggle_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openMoveFreeMoveRotateJointDlg(
    QxMoveFreeMoveRotateJointForm& form, QWidget* parent, const QPoint& at);
