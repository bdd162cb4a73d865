#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "interaction/QxDeformDirectionForm.h"

#include <QDialog>

class Qx3DViewInputEdit;
class QRadioButton;

// The axis dialog (IDD 290) of the twist and shrink/stretch operations,
// captioned with the operation's name: "自動" (1467), "視線方向" (2168),
// "三次元カーソル" (2166) or "指定" (1471) with the vector (1020, 1022,
// 1024) in the group "変形方向", editable only when specified. OK writes the
// resulting axis into the fields.
class QxDeformDirectionDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxDeformDirectionDlg(QxDeformDirectionForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    void readControls();
    void writeControls();
    void updateEnabling();

    QxDeformDirectionForm& form_;
    QRadioButton* modes_[4] = {};
    Qx3DViewInputEdit* axis_[3] = {};
};

using QxDeformDirectionDialogRunner =
    QxFormDialogRunner<QxDeformDirectionDialog, QxDeformDirectionDlg, QxDeformDirectionForm>;
