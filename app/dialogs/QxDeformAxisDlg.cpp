#include "app/dialogs/QxDeformAxisDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace {

QGroupBox* deformAxisGroup(QWidget* parent, const QString& title, const int ids[3],
                           int firstLabel, Qx3DViewInputEdit* fields[3]) {
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    const char* const names[3] = {"Ｘ：", "Ｙ：", "Ｚ："};
    for (int axis = 0; axis < 3; ++axis) {
        fields[axis] = makeRealField(group, ids[axis], QxInputEdit::Real);
        grid->addWidget(makeFieldLabel(group, QString::fromUtf8(names[axis]), firstLabel + axis, axis),
                        axis, 0);
        grid->addWidget(fields[axis], axis, 1);
    }
    return group;
}

} // namespace

QxDeformAxisDlg::QxDeformAxisDlg(QxDeformAxisForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("291"));
    setWindowTitle(QString::fromStdU16String(form.caption));

    const struct {
        int id;
        const char* text;
    } choices[4] = {{1467, "自動"}, {2168, "視線方向"}, {2166, "三次元カーソル"}, {1471, "指定"}};
    auto* choiceColumn = new QVBoxLayout;
    for (int k = 0; k < 4; ++k) {
        choices_[k] = new QRadioButton(QString::fromUtf8(choices[k].text), this);
        choices_[k]->setObjectName(QString::number(choices[k].id));
        choiceColumn->addWidget(choices_[k]);
        connect(choices_[k], &QRadioButton::clicked, this, [this] {
            readControls();
            updateEnabling();
        });
    }
    const int referenceIds[3] = {1377, 1378, 1032};
    const int centreIds[3] = {1020, 1022, 1024};
    auto* groups = new QHBoxLayout;
    groups->addWidget(deformAxisGroup(this, QStringLiteral("基準方向"), referenceIds, 1670, reference_));
    groups->addWidget(deformAxisGroup(this, QStringLiteral("中心軸"), centreIds, 1673, centre_));

    auto* fields = new QVBoxLayout;
    fields->addLayout(choiceColumn);
    fields->addLayout(groups);
    layOutBesideOkCancel(this, fields);
    writeControls();
    colorAxisLabels(this);
}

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
    if (form_.choice >= 0 && form_.choice < 4)
        choices_[form_.choice]->setChecked(true);
    for (int axis = 0; axis < 3; ++axis) {
        showRealField(*reference_[axis], form_.reference[axis]);
        showRealField(*centre_[axis], form_.centre[axis]);
    }
    updateEnabling();
}

void QxDeformAxisDlg::updateEnabling() {
    for (int axis = 0; axis < 3; ++axis) {
        reference_[axis]->setEnabled(form_.vectorsEditable());
        centre_[axis]->setEnabled(form_.vectorsEditable());
    }
}

void QxDeformAxisDlg::accept() {
    readControls();
    std::u16string message;
    if (!form_.accept(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    writeControls();
    QDialog::accept();
}

bool QxDeformAxisDialogRunner::run(QxDeformAxisForm& form) {
    QxDeformAxisDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
