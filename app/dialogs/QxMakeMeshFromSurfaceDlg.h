#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "interaction/QxMakeMeshFromSurfaceForm.h"

#include <QDialog>

class Qx3DViewInputEdit;

// "曲面から三角形メッシュ作成" (IDD 305) over a QxMakeMeshFromSurfaceForm:
// the divisions per span 縦 (1182) and 横 (1453), each 1 to 1000.
class QxMakeMeshFromSurfaceDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxMakeMeshFromSurfaceDlg(QxMakeMeshFromSurfaceForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    QxMakeMeshFromSurfaceForm& form_;
    Qx3DViewInputEdit* vertical_ = nullptr;
    Qx3DViewInputEdit* horizontal_ = nullptr;
};

// Shows QxMakeMeshFromSurfaceDlg modally for the command.
using QxMakeMeshFromSurfaceDialogRunner =
    QxFormDialogRunner<QxMakeMeshFromSurfaceDialog, QxMakeMeshFromSurfaceDlg,
                       QxMakeMeshFromSurfaceForm>;
