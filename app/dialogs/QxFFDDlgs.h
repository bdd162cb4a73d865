#pragma once
// The lattice deformation's dialogs: the modal frame dialog "変形枠の設定"
// (IDD 210) with the counts (2169, 2170, 2171, 2 ... 32) in "頂点の数", the
// mode radios (1467, 2168, 2166, 1471) in "方向", the reference direction
// (1377, 1378, 1032) and the centre axis (1020, 1022, 1024); and the
// modeless move window "格子変形" (IDD 252) with the move amount (1170,
// 1171, 1172) in "移動量", "適用" (1333), "0" (1621) and "閉じる" (1320).

#include "app/dialogs/QxOptionDialogBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "operations/QxFFDMoveForm.h"
#include "operations/QxFFDParamForm.h"

#include <QDialog>

#include <memory>

class Qx3DViewInputEdit;
class QPushButton;
class QRadioButton;

class QxFFDParamDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxFFDParamDlg(QxFFDParamForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    void readControls();
    void writeControls();
    void updateEnabling();

    QxFFDParamForm& form_;
    Qx3DViewInputEdit* counts_[3] = {};
    QRadioButton* modes_[4] = {};
    Qx3DViewInputEdit* reference_[3] = {};
    Qx3DViewInputEdit* centre_[3] = {};
};

using QxFFDParamDialogRunner = QxFormDialogRunner<QxFFDParamDialog, QxFFDParamDlg, QxFFDParamForm>;

class QxFFDMoveDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxFFDMoveDlg(QxFFDMoveForm& form, QWidget* parent);
    void showFormValues() override {
        if (!detached_)
            writeControls();
    }
    void accept() override {
        if (!detached_)
            form_.close();
    }
    void reject() override {
        if (!detached_)
            form_.close();
    }
    // The operation ended: the form is no longer used.
    void detach() override { detached_ = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readControls();
    void writeControls();

    QxFFDMoveForm& form_;
    bool detached_ = false;
    Qx3DViewInputEdit* move_[3] = {};
    QPushButton* apply_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openFFDMoveDlg(QxFFDMoveForm& form, QWidget* parent);
