#pragma once
// The option windows of the rigid motions: "図形の移動" (736), "図形の回転"
// (737), "図形の移動（2点で指定）" (241) and "図形の回転（3点で指定）" (406).
// Every typed value is written through to the operation's form at once;
// the buttons call the form. Closing 736 and 737 ends their operation
// (which applies values typed but not applied).

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxOptionDialogBase.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class Qx3DViewInputEdit;
class QxIconToggleButton;
class QxMoveByTwoPointsForm;
class QxMoveFiguresForm;
class QxRotateByThreePointsForm;
class QxRotateFiguresForm;

class QxMoveFiguresDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxMoveFiguresDlg(QxMoveFiguresForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;
    void detach() override { form_ = nullptr; }

private:
    void readFields();
    void showCollapsed();

    QxMoveFiguresForm* form_;
    QxIconToggleButton* toggle_ = nullptr;
    QxCoordinateFields move_;
    QxCoordinateFields rotation_;
    QxCoordinateFields centre_;
    QWidget* lower_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* initialPosition_ = nullptr;
    QCheckBox* specify_ = nullptr;
    QCheckBox* rightDrag_ = nullptr;
};

class QxRotateFiguresDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxRotateFiguresDlg(QxRotateFiguresForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;
    void detach() override { form_ = nullptr; }

private:
    void readFields();
    void showCollapsed();

    QxRotateFiguresForm* form_;
    QxIconToggleButton* toggle_ = nullptr;
    QxCoordinateFields rotation_;
    QxCoordinateFields centre_;
    QWidget* lower_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* figuresCentre_ = nullptr;
    QCheckBox* specify_ = nullptr;
};

class QxMoveByTwoPointsDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxMoveByTwoPointsDlg(QxMoveByTwoPointsForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void pressOk() override { accept(); }
    void showFormValues() override;
    void detach() override { form_ = nullptr; }

private:
    void readFields();

    QxMoveByTwoPointsForm* form_;
    QRadioButton* destination_ = nullptr;
    QRadioButton* amount_ = nullptr;
    QxCoordinateFields reference_;
    QxCoordinateFields second_;
    QCheckBox* align_ = nullptr;
};

class QxRotateByThreePointsDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxRotateByThreePointsDlg(QxRotateByThreePointsForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void pressOk() override { accept(); }
    void showFormValues() override;
    void detach() override { form_ = nullptr; }

private:
    void readFields();

    QxRotateByThreePointsForm* form_;
    QxCoordinateFields centre_;
    QxCoordinateFields axis_;
    Qx3DViewInputEdit* angle_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openMoveFiguresDlg(QxMoveFiguresForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openRotateFiguresDlg(QxRotateFiguresForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openMoveByTwoPointsDlg(QxMoveByTwoPointsForm& form,
                                                       QWidget* parent);
std::unique_ptr<QxOptionWindow> openRotateByThreePointsDlg(QxRotateByThreePointsForm& form,
                                                           QWidget* parent);
