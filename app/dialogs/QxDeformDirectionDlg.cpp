/*
 * Sets the direction of a deformation, either through one of three preset choices or by typing X,
 * Y and Z under the fourth. The controls and form_ are copied as a whole by readControls and
 * writeControls, and form_.mode alone decides whether the fields are enabled. accept reads the
 * controls, has the form checked, and closes the dialog if it passes.
 */
#include "app/dialogs/QxDeformDirectionDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisFrameDlgParts.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

QxDeformDirectionDlg::QxDeformDirectionDlg(QxDeformDirectionForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdU16String(form.caption));

    auto* choices = new QVBoxLayout;
    makeDirectionChoices(this, choices, modes_);
    for (QRadioButton* mode : modes_)
        connect(mode, &QRadioButton::clicked, this, [this] {
            // Storing the mode first matters: updateEnabling looks at form_.mode, which would
            // still hold the previous choice.
            readControls();
            updateEnabling();
        });

    auto* group = new QGroupBox(QStringLiteral("変形方向"), this);
    auto* grid = new QGridLayout(group);
    const char* const names[3] = {"Ｘ：", "Ｙ：", "Ｚ："};
    const int ids[3] = {1020, 1022, 1024};
    // One index ties the parts of a row together: axis 1 gives the field id 1022, the label id
    // 1671 and grid row 1, and it is read into form_.y.
    for (int axis = 0; axis < 3; ++axis) {
        axis_[axis] = makeRealField(group, ids[axis], QxInputEdit::Real);
        grid->addWidget(makeFieldLabel(group, QString::fromUtf8(names[axis]), 1670 + axis), axis, 0);
        grid->addWidget(axis_[axis], axis, 1);
    }

    auto* fields = new QVBoxLayout;
    fields->addLayout(choices);
    fields->addWidget(group);
    layOutBesideOkCancel(this, fields);
    writeControls();
    colorAxisLabels(this);
}

// Takes the coordinates in any mode, including when the fields are disabled, so the form's x, y
// and z follow whatever the fields show.
void QxDeformDirectionDlg::readControls() {
    for (int k = 0; k < 4; ++k) {
        if (modes_[k]->isChecked())
            form_.mode = k;
    }
    form_.x = readRealField(*axis_[0]);
    form_.y = readRealField(*axis_[1]);
    form_.z = readRealField(*axis_[2]);
}

void QxDeformDirectionDlg::writeControls() {
    // Modes outside 0 to 3 would index past modes_, so they are skipped and the radios stay
    // unchanged.
    if (form_.mode >= 0 && form_.mode < 4)
        modes_[form_.mode]->setChecked(true);
    showRealField(*axis_[0], form_.x);
    showRealField(*axis_[1], form_.y);
    showRealField(*axis_[2], form_.z);
    updateEnabling();
}

// Mode 3 is the last of the four radios. Choosing the third stores 2 and disables the three
// fields, which keep their texts.
void QxDeformDirectionDlg::updateEnabling() {
    for (Qx3DViewInputEdit* field : axis_)
        field->setEnabled(form_.mode == 3);
}

void QxDeformDirectionDlg::accept() {
    readControls();
    if (!acceptFrameForm(this, form_))
        return;
    // Puts the form's values back into the controls after the check, so both agree when the dialog
    // closes.
    writeControls();
    QDialog::accept();
}
