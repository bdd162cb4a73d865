/*
 * Chooses the frame of a deformation from four direction choices and two vectors, a reference
 * direction and a centre axis. readControls and writeControls copy the whole state between the
 * controls and form_, and updateEnabling asks the form whether the vectors can be edited. A click
 * on a choice reads first and enables afterwards, since the answer comes from the form.
 */
#include "app/dialogs/QxDeformAxisDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisFrameDlgParts.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

QxDeformAxisDlg::QxDeformAxisDlg(QxDeformAxisForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("291"));
    setWindowTitle(QString::fromStdU16String(form.caption));

    auto* choiceColumn = new QVBoxLayout;
    makeDirectionChoices(this, choiceColumn, choices_);
    for (QRadioButton* choice : choices_)
        connect(choice, &QRadioButton::clicked, this, [this] {
            readControls();
            updateEnabling();
        });
    auto* groups = new QHBoxLayout;
    makeFrameVectorGroups(this, groups, 1670, 1673, reference_, centre_);

    auto* fields = new QVBoxLayout;
    fields->addLayout(choiceColumn);
    fields->addLayout(groups);
    layOutBesideOkCancel(this, fields);
    writeControls();
    colorAxisLabels(this);
}

// The array index of the checked radio is the form's choice, so the third radio gives 2. If none
// is checked, the form keeps its former choice.
void QxDeformAxisDlg::readControls() {
    for (int k = 0; k < 4; ++k)
        if (choices_[k]->isChecked())
            form_.choice = k;
    for (int axis = 0; axis < 3; ++axis) {
        form_.reference[axis] = readRealField(*reference_[axis]);
        form_.centre[axis] = readRealField(*centre_[axis]);
    }
}

void QxDeformAxisDlg::writeControls() {
    // The range check guards the array index: a choice outside 0 to 3 leaves the radios as they
    // are.
    if (form_.choice >= 0 && form_.choice < 4)
        choices_[form_.choice]->setChecked(true);
    for (int axis = 0; axis < 3; ++axis) {
        showRealField(*reference_[axis], form_.reference[axis]);
        showRealField(*centre_[axis], form_.centre[axis]);
    }
    // Needed because setChecked does not emit clicked, so the handler that adjusts the enabling
    // does not run here.
    updateEnabling();
}

void QxDeformAxisDlg::updateEnabling() {
    enableFrameVectors(reference_, centre_, form_.vectorsEditable());
}

// Reads the controls, lets the form judge them, and on success shows the form's values again
// before closing. On a refusal the dialog stays open, the fields keep their text, and form_ holds
// what was just read.
void QxDeformAxisDlg::accept() {
    readControls();
    if (!acceptFrameForm(this, form_))
        return;
    writeControls();
    QDialog::accept();
}
