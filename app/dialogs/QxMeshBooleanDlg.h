#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "mesh/QxMeshBooleanForm.h"

#include <QDialog>

class QRadioButton;
class QTextEdit;

// "三角形メッシュのブーリアン演算" (IDD 358): intersection curves (1410),
// union (1574) or intersection (1573). When the command found an open mesh
// only the first is usable and its message shows in 1003 below the choices;
// otherwise the message area is left out and the dialog is shorter.
class QxMeshBooleanDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxMeshBooleanDlg(QxMeshBooleanForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxMeshBooleanForm& form_;
    QRadioButton* operations_[3] = {};
    QTextEdit* message_ = nullptr;
};

using QxMeshBooleanDialogRunner =
    QxFormDialogRunner<QxMeshBooleanDialog, QxMeshBooleanDlg, QxMeshBooleanForm>;
