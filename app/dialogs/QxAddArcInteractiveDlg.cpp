/*
 * Builds the window through which an arc operation's form is edited, and keeps the two in step.
 * Text edits flow into the form through readFields on every change, radio and push buttons call
 * the form's own methods, and showFormValues carries the form's values back into the controls. The
 * showing_ flag keeps that write-back from being read in again half done. The handlers test form_
 * before use, so a detached dialog does nothing. OK and cancel end in the form's accept() and
 * cancel().
 */
#include "app/dialogs/QxAddArcInteractiveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "interaction/QxAddArcForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The id becomes the object name as decimal text, so the button can be found by its control
// number.
QRadioButton* makeRadio(const char16_t* text, int id, QWidget* parent) {
    auto* radio = new QRadioButton(QString::fromStdU16String(text), parent);
    radio->setObjectName(QString::number(id));
    return radio;
}

} // namespace

QxAddArcInteractiveDlg::QxAddArcInteractiveDlg(QxAddArcForm& form, CMy3DViewDoc& document,
                                               QxMaterialChooser* chooser, QWidget* parent)
    : QxPlacingOptionDialog(QStringLiteral("円/円弧の追加"), form, parent) {
    using F = QxAddArcForm;

    // The compact part: centre, input mode, colour and the buttons.
    auto* centreBox = new QGroupBox(QStringLiteral("中心"), this);
    auto* centreGrid = new QGridLayout(centreBox);
    const int centreIds[3] = {F::idCentreX, F::idCentreY, F::idCentreZ};
    for (int i = 0; i < 3; ++i) {
        centre_[i] = makeNumberField(QxInputEdit::Real, centreIds[i], centreBox);
        // The label ids follow the rows: 1670 for X, 1671 for Y, 1672 for Z.
        centreGrid->addWidget(makeAxisLabel(i, 1670 + i, centreBox), i, 0);
        centreGrid->addWidget(centre_[i], i, 1);
    }
    threePoints_ = makeRadio(u"3点で指定", F::idThreePoints, this);
    centreAndTwo_ = makeRadio(u"中心と2点", F::idCentreAndTwoPoints, this);
    // The group makes these two exclusive by themselves. Its ids 0 and 1 are the numbers passed to
    // setInputMode below.
    auto* inputModes = new QButtonGroup(this);
    inputModes->addButton(threePoints_, 0);
    inputModes->addButton(centreAndTwo_, 1);
    materials_ = new QxPlacingMaterialRow(document, chooser, this);
    collapse_ = new QxIconToggleButton(this);
    collapse_->setObjectName(QString::number(F::idCollapse));
    auto* ok = makeButton(QStringLiteral("OK"), F::idOk, this);
    auto* cancel = makeButton(QStringLiteral("ｷｬﾝｾﾙ"), F::idCancel, this);

    // The full part: radius, angles, output.
    fullPart_ = new QWidget(this);
    fullPart_->setObjectName(QString::number(F::idFullFrame));
    radius_ = makeNumberField(QxInputEdit::NonNegativeReal, F::idRadius, fullPart_);
    startAngle_ = makeNumberField(QxInputEdit::Real, F::idStartAngle, fullPart_);
    endAngle_ = makeNumberField(QxInputEdit::Real, F::idEndAngle, fullPart_);
    divisions_ = makeNumberField(QxInputEdit::NonNegativeInteger, F::idDivisionCount, fullPart_);
    // The edit gets the same two limits that readFields clamps to, so field and form agree on the
    // range.
    divisions_->hasMinimum = true;
    divisions_->intMinimum = F::minimumDivisionCount;
    divisions_->hasMaximum = true;
    divisions_->intMaximum = F::maximumDivisionCount;
    divisionLabel_ = new QLabel(QStringLiteral("分割数："), fullPart_);
    divisionLabel_->setObjectName(QString::number(F::idDivisionLabel));
    arcFigure_ = makeRadio(u"円弧図形", F::idArcFigure, fullPart_);
    polyline_ = makeRadio(u"ポリライン", F::idPolyline, fullPart_);
    // Ids 0 and 1 match the form's outputKind values.
    auto* outputs = new QButtonGroup(this);
    outputs->addButton(arcFigure_, 0);
    outputs->addButton(polyline_, 1);
    auto* circle = makeButton(QStringLiteral("円"), F::idCircle, fullPart_);
    auto* supplementary = makeButton(QStringLiteral("補角"), F::idSupplementary, fullPart_);
    auto* apply = makeButton(QStringLiteral("適用"), F::idApply, fullPart_);

    auto* fullGrid = new QGridLayout(fullPart_);
    fullGrid->setContentsMargins(0, 0, 0, 0);
    fullGrid->addWidget(new QLabel(QStringLiteral("半径："), fullPart_), 0, 0);
    fullGrid->addWidget(radius_, 0, 1);
    fullGrid->addWidget(new QLabel(QStringLiteral("開始角度："), fullPart_), 1, 0);
    fullGrid->addWidget(startAngle_, 1, 1);
    fullGrid->addWidget(new QLabel(QStringLiteral("終了角度："), fullPart_), 2, 0);
    fullGrid->addWidget(endAngle_, 2, 1);
    auto* angleButtons = new QHBoxLayout;
    angleButtons->addWidget(circle);
    angleButtons->addWidget(supplementary);
    angleButtons->addWidget(apply);
    fullGrid->addLayout(angleButtons, 3, 0, 1, 2);
    fullGrid->addWidget(arcFigure_, 4, 0);
    fullGrid->addWidget(polyline_, 4, 1);
    fullGrid->addWidget(divisionLabel_, 5, 0);
    fullGrid->addWidget(divisions_, 5, 1);

    auto* modes = new QHBoxLayout;
    modes->addWidget(threePoints_);
    modes->addWidget(centreAndTwo_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(collapse_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(centreBox);
    layout->addLayout(modes);
    layout->addWidget(materials_);
    layout->addWidget(fullPart_);
    layout->addLayout(buttons);
    // The window follows the layout's size hint, so it grows or shrinks by itself when a child is
    // shown or hidden, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The controls are filled before any signal is connected, so this first write triggers no
    // handler.
    showFormValues();
    updateDivisionEnabling();
    applyCollapsed();

    // Every edit goes into the form at once; clicks read nothing else.
    for (Qx3DViewInputEdit* field :
         {centre_[0], centre_[1], centre_[2], radius_, startAngle_, endAngle_, divisions_}) {
        // textChanged also fires on setText, so values written by the program reach readFields as
        // well as typed ones.
        connect(field, &QLineEdit::textChanged, this, [this] { readFields(); });
    }
    // clicked comes from the user only; setChecked in showFormValues does not emit it and so never
    // calls setInputMode.
    connect(threePoints_, &QRadioButton::clicked, this, [this] {
        if (form_) form_->setInputMode(0);
    });
    connect(centreAndTwo_, &QRadioButton::clicked, this, [this] {
        if (form_) form_->setInputMode(1);
    });
    connect(arcFigure_, &QRadioButton::clicked, this, [this] {
        if (!form_) return;
        // The kind must be set first, because updateDivisionEnabling reads it back from the form.
        form_->setOutputKind(0);
        updateDivisionEnabling();
    });
    connect(polyline_, &QRadioButton::clicked, this, [this] {
        if (!form_) return;
        form_->setOutputKind(1);
        updateDivisionEnabling();
    });
    connect(circle, &QPushButton::clicked, this, [this] {
        if (form_) form_->makeCircle();
    });
    connect(supplementary, &QPushButton::clicked, this, [this] {
        if (form_) form_->takeSupplementaryAngle();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_) form_->apply();
    });
    connect(materials_, &QxPlacingMaterialRow::colourChosen, this, [this](std::uint32_t colour) {
        if (!form_) return;
        form_->setColour(colour);
        // The row is redrawn from the form's material, not from the picked colour, so it shows
        // what the form holds after setColour.
        materials_->showMaterial(form_->material);
    });
    connect(materials_, &QxPlacingMaterialRow::materialChosen, this, [this](QxMaterial* material) {
        if (!form_) return;
        form_->setMaterial(material);
        materials_->showMaterial(form_->material);
    });
    connect(collapse_, &QPushButton::clicked, this, [this] {
        if (!form_) return;
        // The folded state lives in the form and not in a member here, so it lasts as long as the
        // form does.
        form_->collapsed = !form_->collapsed;
        applyCollapsed();
    });
    connect(ok, &QPushButton::clicked, this, &QxAddArcInteractiveDlg::pressOk);
    connect(cancel, &QPushButton::clicked, this, &QxAddArcInteractiveDlg::reject);
}

// Copies all the typed values into the form. It runs on each text change and once more from
// pressOk.
void QxAddArcInteractiveDlg::readFields() {
    if (form_ == nullptr || showing_) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        readFieldValue(*centre_[i], form_->centre[i]);
    }
    readFieldValue(*radius_, form_->radius);
    readFieldValue(*startAngle_, form_->startAngle);
    readFieldValue(*endAngle_, form_->endAngle);
    // The edit clamps when it loses the focus; a count typed beyond the
    // limits never reaches the form meanwhile.
    int divisions = form_->divisionCount;
    // A local takes the number first, so the form's count changes only after a successful read and
    // is never set here to a value outside the limits.
    if (readFieldValue(*divisions_, divisions)) {
        form_->divisionCount = std::clamp(divisions, QxAddArcForm::minimumDivisionCount,
                                          QxAddArcForm::maximumDivisionCount);
    }
}

// Input mode 0 ticks threePoints_ and any other value centreAndTwo_; output kind 0 ticks
// arcFigure_ and any other value polyline_.
void QxAddArcInteractiveDlg::showFormValues() {
    if (form_ == nullptr) {
        return;
    }
    // Each setText below emits textChanged. Without the flag, writing the first centre field would
    // make readFields copy the old text of the radius and angle fields over the form's new values
    // before they were shown.
    showing_ = true;
    for (int i = 0; i < 3; ++i) {
        centre_[i]->setText(formatFieldValue(form_->centre[i]));
    }
    radius_->setText(formatFieldValue(form_->radius));
    startAngle_->setText(formatFieldValue(form_->startAngle));
    endAngle_->setText(formatFieldValue(form_->endAngle));
    divisions_->setText(QString::number(form_->divisionCount));
    (form_->inputMode == 0 ? threePoints_ : centreAndTwo_)->setChecked(true);
    (form_->outputKind == 0 ? arcFigure_ : polyline_)->setChecked(true);
    materials_->showMaterial(form_->material);
    // Cleared only after the last write; an early return added above would leave readFields
    // switched off.
    showing_ = false;
}

// The count can be typed only for output kind 1. A null form disables the label and the field too.
void QxAddArcInteractiveDlg::updateDivisionEnabling() {
    const bool polyline = form_ != nullptr && form_->outputKind == 1;
    divisionLabel_->setEnabled(polyline);
    divisions_->setEnabled(polyline);
}

void QxAddArcInteractiveDlg::pressOk() {
    if (form_ == nullptr) {
        return;
    }
    // Takes the current text of every field, so accept() works on what the user sees.
    readFields();
    // Ends the operation: this dialog is detached and deleted later.
    form_->accept();
}

// The base class's reject is not called, so this method does not close the window itself; it only
// tells the form to cancel. With no form it does nothing.
void QxAddArcInteractiveDlg::reject() {
    if (form_ != nullptr) {
        form_->cancel();
    }
}

// Only names this class as the dialog type; the base template does the installing.
void QxAddArcInteractiveDlg::install(CMy3DViewDoc& document, QxMaterialChooser* chooser,
                                     QWidget* parent, QxOptionDialogOrigin origin) {
    installPlacing<QxAddArcInteractiveDlg>(document, chooser, parent, origin);
}
