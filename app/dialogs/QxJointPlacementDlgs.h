#pragma once
// The option windows of the new-joint placement: "関節の位置" (441),
// "自由移動回転関節の位置" (703) and "曲線の選択" (473). Typed values are read
// into the form as they are edited; a field that is not a number is
// refused when OK or "適用" reads it, and the window stays.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxFormOptionDialog.h"

class QPushButton;
class QxSetFreeMoveRotateJointParamForm;
class QxSetJointAxisForm;
class QxSetMovePathJointParamForm;

class QxSetJointAxisDlg : public QxFormOptionDialog<QxSetJointAxisForm> {
    Q_OBJECT

public:
    explicit QxSetJointAxisDlg(QxSetJointAxisForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    // False, the form keeping its values, when a field is not a number.
    bool readFields();

    QxCoordinateFields position_;
    QxCoordinateFields direction_;
};

class QxSetFreeMoveRotateJointParamDlg : public QxFormOptionDialog<QxSetFreeMoveRotateJointParamForm> {
    Q_OBJECT

public:
    explicit QxSetFreeMoveRotateJointParamDlg(QxSetFreeMoveRotateJointParamForm& form,
                                              QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    bool readFields();
    void apply();

    QxCoordinateFields position_;
};

class QxSetMovePathJointParamDlg : public QxFormOptionDialog<QxSetMovePathJointParamForm> {
    Q_OBJECT

public:
    explicit QxSetMovePathJointParamDlg(QxSetMovePathJointParamForm& form,
                                        QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* ok_ = nullptr;
};

// The makers of the three windows and the placement operations behind the
// new-joint hook, installed at start-up.
void installJointPlacementWindows(QWidget* dialogParent);
void removeJointPlacementWindows();
