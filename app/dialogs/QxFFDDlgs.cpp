#include "app/dialogs/QxFFDDlgs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisFrameDlgParts.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace {

const char* const ffdAxisNames[3] = {"Ｘ：", "Ｙ：", "Ｚ："};

} // namespace

// ---- Frame dialog -----------------------------------------------------------------

QxFFDParamDlg::QxFFDParamDlg(QxFFDParamForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("210"));
    setWindowTitle(QStringLiteral("変形枠の設定"));

    auto* countGroup = new QGroupBox(QStringLiteral("頂点の数"), this);
    auto* countGrid = new QGridLayout(countGroup);
    const int countIds[3] = {2169, 2170, 2171};
    for (int axis = 0; axis < 3; ++axis) {
        counts_[axis] = makeCountField(countGroup, countIds[axis], QxFFDParamForm::minimumCount);
        counts_[axis]->hasMaximum = true;
        counts_[axis]->intMaximum = QxFFDParamForm::maximumCount;
        counts_[axis]->setToolTip(counts_[axis]->buildToolTipText());
        countGrid->addWidget(makeFieldLabel(countGroup, QString::fromUtf8(ffdAxisNames[axis]),
                                            1670 + axis, axis),
                             axis, 0);
        countGrid->addWidget(counts_[axis], axis, 1);
    }

    auto* modeGroup = new QGroupBox(QStringLiteral("方向"), this);
    auto* modeColumn = new QVBoxLayout(modeGroup);
    makeDirectionChoices(modeGroup, modeColumn, modes_);
    for (QRadioButton* mode : modes_)
        connect(mode, &QRadioButton::clicked, this, [this] {
            readControls();
            updateEnabling();
        });
    auto* vectors = new QHBoxLayout;
    makeFrameVectorGroups(this, vectors, 1676, 1679, reference_, centre_);

    auto* top = new QHBoxLayout;
    top->addWidget(countGroup);
    top->addWidget(modeGroup);
    auto* fields = new QVBoxLayout;
    fields->addLayout(top);
    fields->addLayout(vectors);
    layOutBesideOkCancel(this, fields);
    writeControls();
    colorAxisLabels(this);
}

void QxFFDParamDlg::readControls() {
    for (int axis = 0; axis < 3; ++axis) {
        form_.counts[axis] = readCountField(*counts_[axis]);
        form_.reference[axis] = readRealField(*reference_[axis]);
        form_.centre[axis] = readRealField(*centre_[axis]);
    }
    for (int k = 0; k < 4; ++k)
        if (modes_[k]->isChecked())
            form_.mode = k;
}

void QxFFDParamDlg::writeControls() {
    for (int axis = 0; axis < 3; ++axis) {
        showCountField(*counts_[axis], form_.counts[axis]);
        showRealField(*reference_[axis], form_.reference[axis]);
        showRealField(*centre_[axis], form_.centre[axis]);
    }
    if (form_.mode >= 0 && form_.mode < 4)
        modes_[form_.mode]->setChecked(true);
    updateEnabling();
}

void QxFFDParamDlg::updateEnabling() {
    enableFrameVectors(reference_, centre_, form_.vectorsEditable());
}

void QxFFDParamDlg::accept() {
    readControls();
    if (!acceptFrameForm(this, form_))
        return;
    writeControls();
    QDialog::accept();
}

// ---- Move window -------------------------------------------------------------------

QxFFDMoveDlg::QxFFDMoveDlg(QxFFDMoveForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("格子変形"), parent), form_(form) {
    setObjectName(QStringLiteral("252"));
    const int ids[3] = {1170, 1171, 1172};
    QGroupBox* group = makeAxisVectorGroup(this, QStringLiteral("移動量"), ids, 1670, move_);
    const ApplyZeroButtons buttons = layOutBesideApplyZeroClose(group, 1333, 1320);
    apply_ = buttons.apply;
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (detached_)
            return;
        readControls();
        form_.apply();
        writeControls();
    });
    connect(buttons.zero, &QPushButton::clicked, this, [this] {
        if (detached_)
            return;
        form_.zero();
        writeControls();
    });
    writeControls();
    colorAxisLabels(this);
}

void QxFFDMoveDlg::readControls() {
    for (int axis = 0; axis < 3; ++axis)
        form_.move[axis] = readRealField(*move_[axis]);
}

void QxFFDMoveDlg::writeControls() {
    for (int axis = 0; axis < 3; ++axis) {
        showRealField(*move_[axis], form_.move[axis]);
        move_[axis]->setEnabled(form_.inputEnabled);
    }
    apply_->setEnabled(form_.inputEnabled);
}

void QxFFDMoveDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QxOptionDialogBase::keyPressEvent(event);
}

std::unique_ptr<QxOptionWindow> openFFDMoveDlg(QxFFDMoveForm& form, QWidget* parent) {
    return showAtFormPlace<QxFFDMoveDlg>(form, parent);
}
