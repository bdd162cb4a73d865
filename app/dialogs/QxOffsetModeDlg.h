#pragma once
// What the border extension and the shell offset windows share: a mode
// check box over the group "移動距離" of "Ｘ：", "Ｙ：", "Ｚ：" (1670-1672 in
// the axis colours; in the mode only the first field shows, labelled
// "距離："), "適用", "0" and "縦の分割数：", with two buttons of the window's
// own at the right of the first two rows.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxOptionDialogBase.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class Qx3DViewInputEdit;

// The control ids of one such window.
struct QxOffsetModeIds {
    int dialog;
    int mode;
    const int (&offset)[3];
    int firstLabel;
    int distanceLabel;
    int apply;
    int zero;
    int divisions;
    int minimumDivisions;
    int maximumDivisions;
};

class QxOffsetModeDlg : public QxOptionDialogBase {
    Q_OBJECT

protected:
    QxOffsetModeDlg(const QString& title, const QString& modeText, const QxOffsetModeIds& ids,
                    QWidget* parent);

    // Lays the window out with `first` and `second` at the right of the
    // mode check box and of the group's first row.
    void layOut(QPushButton* first, QPushButton* second);
    // Shows the values; in the mode only the first field and the distance label.
    void showOffset(bool modeOn, const std::array<float, 3>& values, int divisions);

    QxCoordinateFields offset_;
    QCheckBox* mode_ = nullptr;
    QLabel* distanceLabel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* zero_ = nullptr;
    Qx3DViewInputEdit* divisions_ = nullptr;

private:
    int firstLabelId_;
};
