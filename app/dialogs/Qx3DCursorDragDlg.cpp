/*
 * Edits a form for placing the cursor by dragging, with fields for centre, direction and size. The
 * check box and the collapse state reach the form at once, but typed numbers stay in the fields
 * until readFields copies them, so each handler that has the form work with them calls it first.
 * showFormValues, showMode and showCollapsed bring the controls back in line with the form, which
 * is held by reference and must outlive the dialog.
 */
#include "app/dialogs/Qx3DCursorDragDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxRadioButtonRow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Qx3DCursorDragDlg::Qx3DCursorDragDlg(Qx3DCursorDragForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("三次元カーソルをドラッグで指定"), parent), form_(form),
      centre_(this, QStringLiteral("中心"), Qx3DCursorDragForm::centreIds, 1670),
      direction_(this, QStringLiteral("方向"), Qx3DCursorDragForm::directionIds, 1673),
      size_(this, QStringLiteral("大きさ"), Qx3DCursorDragForm::sizeIds, 1676) {
    auto* modeRow = new QHBoxLayout;
    modes_ = addRadioButtonRow(
        this, modeRow, {QStringLiteral("大きさ"), QStringLiteral("回転"), QStringLiteral("高さ")},
        Qx3DCursorDragForm::modeIds, [this](int mode) {
            // Typed numbers are saved before the mode changes. Only the enabled state is refreshed
            // afterwards; the fields are not rewritten.
            readFields();
            form_.chooseMode(mode);
            showMode();
        });
    referenceGroup_ = new QGroupBox(QStringLiteral("基準"), this);
    referenceGroup_->setObjectName(QString::number(Qx3DCursorDragForm::referenceGroupId));
    auto* referenceRow = new QHBoxLayout(referenceGroup_);
    references_ = addRadioButtonRow(
        referenceGroup_, referenceRow,
        {QStringLiteral("下面"), QStringLiteral("中心"), QStringLiteral("上面")},
        Qx3DCursorDragForm::referenceIds, [this](int reference) {
            // Reading comes first because showFormValues rewrites all the fields: without it,
            // numbers typed since the last read would be replaced by the form's older ones.
            readFields();
            form_.chooseReference(reference);
            showFormValues();
        });
    fromCentre_ = new QCheckBox(QStringLiteral("中心から指定"), this);
    fromCentre_->setObjectName(QString::number(Qx3DCursorDragForm::fromCentreId));
    connect(fromCentre_, &QCheckBox::toggled, this, [this](bool on) { form_.fromCentre = on; });
    toggle_ = new QxIconToggleButton(this);
    toggle_->setObjectName(QString::number(Qx3DCursorDragForm::collapseButtonId));
    connect(toggle_, &QPushButton::clicked, this, [this] {
        // The form holds the state and the display follows it, so the flag is flipped before
        // showCollapsed reads it.
        form_.collapsed = !form_.collapsed;
        showCollapsed();
    });
    auto* apply = new QPushButton(QStringLiteral("適用"), this);
    apply->setObjectName(QString::number(Qx3DCursorDragForm::applyButtonId));
    connect(apply, &QPushButton::clicked, this, [this] {
        // The form knows nothing of the typed numbers until this read, so apply() would otherwise
        // work with the previous ones.
        readFields();
        form_.apply();
    });

    auto* top = new QHBoxLayout;
    top->addLayout(modeRow, 1);
    top->addWidget(toggle_);
    auto* content = new QVBoxLayout;
    content->addLayout(top);
    content->addWidget(referenceGroup_);
    content->addWidget(fromCentre_);
    content->addWidget(centre_.group);
    content->addWidget(direction_.group);
    content->addWidget(size_.group);
    content->addWidget(apply);
    addOkCancel(content);
    colorAxisLabels(this);
    // The three calls set separate things, values, enabled state and collapsed parts, and need the
    // controls to exist, so they end the constructor.
    showFormValues();
    showMode();
    showCollapsed();
}

void Qx3DCursorDragDlg::readFields() {
    form_.centre = centre_.floatValues();
    form_.direction = direction_.floatValues();
    form_.size = size_.floatValues();
}

void Qx3DCursorDragDlg::showFormValues() {
    // mode and reference serve directly as indices into the button arrays, so both must lie within
    // the rows built in the constructor.
    modes_[form_.mode]->setChecked(true);
    references_[form_.reference]->setChecked(true);
    fromCentre_->setChecked(form_.fromCentre);
    centre_.show(form_.centre);
    direction_.show(form_.direction);
    size_.show(form_.size);
}

void Qx3DCursorDragDlg::showMode() {
    // Size leaves both the reference group and the check box enabled, Rotate disables both, and
    // the remaining mode keeps only the reference group.
    const bool rotating = form_.mode == Qx3DCursorDragForm::Rotate;
    referenceGroup_->setEnabled(!rotating);
    fromCentre_->setEnabled(form_.mode == Qx3DCursorDragForm::Size);
}

void Qx3DCursorDragDlg::showCollapsed() {
    // The three field groups are the parts that collapse; the modes, reference, check box and
    // apply button are not in the list.
    collapseLowerParts(form_.collapsed, toggle_, {centre_.group, direction_.group, size_.group});
}

void Qx3DCursorDragDlg::accept() {
    // Must come before pressOk, which otherwise would not see numbers typed since the last read.
    readFields();
    form_.pressOk();
}

// The fields are not read here, so numbers typed since the last read never reach the form.
void Qx3DCursorDragDlg::reject() { form_.pressCancel(); }

std::unique_ptr<QxOptionWindow> open3DCursorDragDlg(Qx3DCursorDragForm& form, QWidget* parent) {
    return showAtFormPlace<Qx3DCursorDragDlg>(form, parent);
}
