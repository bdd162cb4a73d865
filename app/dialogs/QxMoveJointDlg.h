#pragma once
// "関節の移動" (442): the modeless window of the move-joint operation over
// its form: the joint's name, kind and value, "0", and up to two sliders
// (0 … 360, ticks every 45) whose steps pose the joint and whose release
// commits the step.

#include "app/dialogs/QxFormOptionDialog.h"

#include <array>

class QLabel;
class QSlider;
struct QxMoveJointForm;

class QxMoveJointDlg : public QxFormOptionDialog<QxMoveJointForm> {
    Q_OBJECT

public:
    QxMoveJointDlg(QxMoveJointForm& form, QWidget* parent);
    void showFormValues() override;
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSliderAction(int index, int action);

    QLabel* name_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* value_ = nullptr;
    std::array<QSlider*, 2> sliders_{};
};

// The window of the move-joint operation, shown at the views' corner.
std::unique_ptr<QxOptionWindow> openMoveJointDlg(QxMoveJointForm& form, QWidget* parent,
                                                 const QPoint& at);
