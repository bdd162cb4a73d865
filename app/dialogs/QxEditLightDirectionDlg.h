#pragma once
// "編集用光源の方向" (dialog 166) over a QxEditLightDirectionForm: the angles
// about Y 1084 and about Z 1083 in degrees, "適用" 1078, "0" 1621,
// "三次元カーソルのＺ軸" 1380, "視線方向" 1381, OK and Cancel. A text that is
// not a number stops the button with the standard message.

#include "app/dialogs/QxFormOptionDialog.h"
#include "materials/lights/QxEditLightDirectionForm.h"

class Qx3DViewInputEdit;

class QxEditLightDirectionDlg : public QxFormOptionDialog<QxEditLightDirectionForm> {
    Q_OBJECT

public:
    QxEditLightDirectionDlg(QxEditLightDirectionForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    // The edits into the form; false (message shown) for a text that is not
    // a number.
    bool readAngles();
    // Runs `press` on the form and shows its angles again.
    template <class Press> void pressButton(Press press);

    Qx3DViewInputEdit* angleY_ = nullptr;
    Qx3DViewInputEdit* angleZ_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openEditLightDirectionDlg(QxEditLightDirectionForm& form,
                                                          QWidget* parent);
