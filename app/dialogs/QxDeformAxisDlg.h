#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "operations/QxDeformAxisForm.h"

#include <QDialog>

class Qx3DViewInputEdit;
class QRadioButton;

// The axis dialog (IDD 291) of the bend, shear, taper and squeeze, captioned
// with the operation's name: "自動" (1467), "視線方向" (2168),
// "三次元カーソル" (2166) or "指定" (1471); the reference direction (1377,
// 1378, 1032) in the group "基準方向" and the centre axis (1020, 1022, 1024)
// in the group "中心軸", editable only when specified. OK writes the
// resulting vectors into the form.
class QxDeformAxisDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxDeformAxisDlg(QxDeformAxisForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    void readControls();
    void writeControls();
    void updateEnabling();

    QxDeformAxisForm& form_;
    QRadioButton* choices_[4] = {};
    Qx3DViewInputEdit* reference_[3] = {};
    Qx3DViewInputEdit* centre_[3] = {};
};

using QxDeformAxisDialogRunner =
    QxFormDialogRunner<QxDeformAxisDialog, QxDeformAxisDlg, QxDeformAxisForm>;
