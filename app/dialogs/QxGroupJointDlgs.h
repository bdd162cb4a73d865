#pragma once
// The dialogs of new and existing group/joint nodes over their Qt-free
// forms: "グループ/関節の追加" (438), the joint detail dialog of each kind
// (445 move, 444 rotate, 446 scale, 447 free rotation, 472 move path, 702
// free move/rotate) and "グループ/関節の属性" (393).

#include "figures/groups/QxJointFigureDialogs.h"
#include "operations/QxGroupJointForms.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class Qx3DViewInputEdit;

// The detail dialog of one joint kind, on a detail form.
class QxJointDetailDlg : public QDialog {
    Q_OBJECT
public:
    explicit QxJointDetailDlg(QxJointDetailForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void readControls();
    void writeControls();
    void updateEnabling();
    void onRangeClicked();
    void onBoneClicked();

    QxJointDetailForm& form_;
    QCheckBox* range_ = nullptr;
    QCheckBox* bone_ = nullptr;
    QCheckBox* orient_ = nullptr;
    std::vector<Qx3DViewInputEdit*> lower_;
    std::vector<Qx3DViewInputEdit*> upper_;
    // Everything that follows the range check box besides the edits.
    std::vector<QWidget*> rangeWidgets_;
    Qx3DViewInputEdit* originWeight_ = nullptr;
    Qx3DViewInputEdit* tipWeight_ = nullptr;
    QGroupBox* weights_ = nullptr;
    std::vector<QLabel*> weightLabels_;
};

// "グループ/関節の追加".
class QxSelectGroupAddGroupDlg : public QDialog {
    Q_OBJECT
public:
    explicit QxSelectGroupAddGroupDlg(QxAddGroupForm& form, QWidget* parent = nullptr);

    void accept() override;
    void onDetail();

private:
    void readControls();
    void updateEnabling();

    QxAddGroupForm& form_;
    QLineEdit* name_ = nullptr;
    QRadioButton* group_ = nullptr;
    QRadioButton* joint_ = nullptr;
    QComboBox* kind_ = nullptr;
    QPushButton* detail_ = nullptr;
};

// "グループ/関節の属性".
class QxGroupPropertyDlg : public QDialog {
    Q_OBJECT
public:
    explicit QxGroupPropertyDlg(QxGroupPropertyValues& values, QWidget* parent = nullptr);

    void accept() override;
    void onDetail();

private:
    void readControls();

    QxGroupPropertyValues& values_;
    QLineEdit* name_ = nullptr;
    QCheckBox* lock_ = nullptr;
    QComboBox* fusion_ = nullptr;
};

// The runners the program installs at start-up: the add dialog for the
// new-group command and the properties dialog for the attributes commands.
void installGroupJointDialogs(QWidget* dialogParent);
void removeGroupJointDialogs();
