#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "interaction/QxMakeMeshInPolylineForm.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Qx3DViewInputEdit;

// "ポリライン内部に三角形メッシュ作成" (IDD 308) over a
// QxMakeMeshInPolylineForm: the projection plane (1467 … 1471) and, for
// "指定", the normal (1020, 1022, 1024 in group 1472 with the axis-coloured
// labels 1473 … 1475) and the button 1380 that takes the 3D cursor's Z axis.
class QxMakeMeshInPolylineDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxMakeMeshInPolylineDlg(QxMakeMeshInPolylineForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void readFields();
    void writeFields();
    void refreshEnabled();

    QxMakeMeshInPolylineForm& form_;
    std::array<QRadioButton*, 5> planes_{};
    std::array<Qx3DViewInputEdit*, 3> normal_{};
    std::array<QLabel*, 3> labels_{};
    QGroupBox* normalGroup_ = nullptr;
    QPushButton* cursorAxis_ = nullptr;
};

// Shows QxMakeMeshInPolylineDlg modally for the command.
using QxMakeMeshInPolylineDialogRunner =
    QxFormDialogRunner<QxMakeMeshInPolylineDialog, QxMakeMeshInPolylineDlg,
                       QxMakeMeshInPolylineForm>;
