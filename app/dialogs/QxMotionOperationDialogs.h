#pragma once
// The option windows of the rigid motions: "図形の移動" (736), "図形の回転"
// (737), "図形の移動（2点で指定）" (241) and "図形の回転（3点で指定）" (406).
// Every typed value is written through to the operation's form at once;
// the buttons call the form. Closing 736 and 737 ends their operation
// (which applies values typed but not applied).

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxFormOptionDialog.h"
#include "operations/QxMoveByTwoPointsForm.h"
#include "operations/QxRotateByThreePointsForm.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QPushButton;
class QRadioButton;
class Qx3DViewInputEdit;
class QxIconToggleButton;
class QxMoveFiguresForm;
class QxRigidMotionForm;
class QxRotateFiguresForm;

// What the windows of the live motions (736, 737) share: the ">>" toggle
// over their lower part, "閉じる" and Enter ending the operation, "適用",
// the centre's "指定" and its button, and every control reading the fields
// into the form first. A window makes its controls in its own order
// through the makers below and lays them out itself.
class QxLiveMotionDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    void accept() override;
    void reject() override { accept(); }
    void detach() override { motion_ = nullptr; }

protected:
    QxLiveMotionDlg(const QString& title, QxRigidMotionForm& form, QWidget* parent);

    // The window's fields go to the form.
    virtual void readFields() = 0;

    // A button that reads the fields and runs `action` (then shows the
    // form's values again when `showAfter`).
    QPushButton* makeActionButton(const QString& text, int controlId, std::function<void()> action,
                                  bool showAfter = false);
    // A check box that reads the fields and runs `action` with its state.
    QCheckBox* makeActionCheck(const QString& text, int controlId,
                               std::function<void(bool)> action, bool showAfter);
    void makeToggle(int controlId);
    QPushButton* makeCloseButton();
    void makeApplyButton(int controlId);
    void makeSpecifyCheck(int controlId);
    // Every edit of the fields is read into the form at once.
    void readOnEdit(const QxCoordinateFields& fields);
    // "指定", the centre fields' read-only state, the centre's button and
    // "適用" as the form has them.
    void showCentreState(const QxCoordinateFields& centre, QPushButton* centreButton);
    // `top` above the lower part; the ">>" state applied.
    void finishLayout(QLayout* top);
    void showCollapsed();

    QxRigidMotionForm* motion_;
    QxIconToggleButton* toggle_ = nullptr;
    QWidget* lower_ = nullptr;
    QPushButton* apply_ = nullptr;
    QCheckBox* specify_ = nullptr;
};

class QxMoveFiguresDlg : public QxLiveMotionDlg {
    Q_OBJECT

public:
    QxMoveFiguresDlg(QxMoveFiguresForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

private:
    QxMoveFiguresForm* form() const;
    void readFields() override;

    QxCoordinateFields move_;
    QxCoordinateFields rotation_;
    QxCoordinateFields centre_;
    QPushButton* initialPosition_ = nullptr;
    QCheckBox* rightDrag_ = nullptr;
};

class QxRotateFiguresDlg : public QxLiveMotionDlg {
    Q_OBJECT

public:
    QxRotateFiguresDlg(QxRotateFiguresForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

private:
    QxRotateFiguresForm* form() const;
    void readFields() override;

    QxCoordinateFields rotation_;
    QxCoordinateFields centre_;
    QPushButton* figuresCentre_ = nullptr;
};

// Shows a form's refusal of OK, if any, as a message over `dialog`.
void showMotionRefusal(QWidget* dialog, const std::u16string& refusal);

// What the windows of the picked-point motions (241, 406) share: OK takes
// the fields and shows the form's refusal, if any; Cancel ends the
// operation without a change; the double click in a view is OK.
template <class Form>
class QxPickedMotionDlg : public QxFormOptionDialog<Form> {
public:
    void accept() override {
        if (!form_)
            return;
        readFields();
        showMotionRefusal(this, form_->pressOk());
    }
    void reject() override {
        if (form_)
            form_->pressCancel();
    }
    void pressOk() override { accept(); }

protected:
    QxPickedMotionDlg(const QString& title, Form& form, QWidget* parent)
        : QxFormOptionDialog<Form>(title, form, parent) {}
    virtual void readFields() = 0;

    using QxFormOptionDialog<Form>::form_;
};

class QxMoveByTwoPointsDlg : public QxPickedMotionDlg<QxMoveByTwoPointsForm> {
    Q_OBJECT

public:
    QxMoveByTwoPointsDlg(QxMoveByTwoPointsForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

private:
    void readFields() override;

    QRadioButton* destination_ = nullptr;
    QRadioButton* amount_ = nullptr;
    QxCoordinateFields reference_;
    QxCoordinateFields second_;
    QCheckBox* align_ = nullptr;
};

class QxRotateByThreePointsDlg : public QxPickedMotionDlg<QxRotateByThreePointsForm> {
    Q_OBJECT

public:
    QxRotateByThreePointsDlg(QxRotateByThreePointsForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

private:
    void readFields() override;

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
