#pragma once
// Controls the dialogs that set a deformation's frame share: the four
// direction choices ("自動", "視線方向", "三次元カーソル", "指定"), the
// "基準方向" and "中心軸" vector groups, their enabling, and an OK that the
// form may refuse with a message.

#include <QString>

#include <string>

class QBoxLayout;
class QGroupBox;
class QRadioButton;
class QWidget;
class Qx3DViewInputEdit;

// The four choices, made in `parent` and added to `column` in order.
void makeDirectionChoices(QWidget* parent, QBoxLayout* column, QRadioButton* choices[4]);

// A group of three real fields X, Y, Z with the field ids `ids` and the
// label ids from `firstLabel` on.
QGroupBox* makeAxisVectorGroup(QWidget* parent, const QString& title, const int ids[3],
                               int firstLabel, Qx3DViewInputEdit* fields[3]);

// "基準方向" (1377, 1378, 1032) and "中心軸" (1020, 1022, 1024) side by side in
// `row`, labelled from the given label ids on.
void makeFrameVectorGroups(QWidget* parent, QBoxLayout* row, int referenceLabel, int centreLabel,
                           Qx3DViewInputEdit* reference[3], Qx3DViewInputEdit* centre[3]);

void enableFrameVectors(Qx3DViewInputEdit* const reference[3], Qx3DViewInputEdit* const centre[3],
                        bool editable);

// Shows the form's refusal; true when it accepted.
void showFrameRefusal(QWidget* dialog, const std::u16string& message);
template <class Form> bool acceptFrameForm(QWidget* dialog, Form& form) {
    std::u16string message;
    if (form.accept(message))
        return true;
    showFrameRefusal(dialog, message);
    return false;
}
