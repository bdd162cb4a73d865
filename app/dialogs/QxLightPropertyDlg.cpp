/*
 * Edits one light in a modal window on a working copy, so the caller's values change only after
 * OK. Input runs from the controls through readControls into form_.values, where the form applies
 * its rules, and then back through showValues or showStates. Handlers that end in showValues read
 * the controls first, because it overwrites whatever has been typed. accept stores the form's
 * answer in result_, which runLightProperties copies out after exec.
 */
#include "app/dialogs/QxLightPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxDialogButtons.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxDialogNumberFields.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxMetaDialogParts.h" // metaScrollAction
#include "app/dialogs/QxTriangleMeshPropertyDlg.h" // propertyDialogColourPicker
#include "commands/document/QxCommandDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

using LPF = QxLightPropertyForm;

QPushButton* lightPropertyButton(QWidget* parent, int id, const QString& text) {
    auto* button = makeSideButton(text, id, parent);
    return button;
}

// The number becomes the object name, so the check box can be looked up by it.
QCheckBox* lightPropertyCheck(QWidget* parent, int id, const QString& text) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QString::number(id));
    return check;
}

// A group of X, Y, Z edits with the axis-coloured labels from `firstLabel`.
QGroupBox* lightPropertyAxisGroup(QWidget* parent, int groupId, const int ids[3], int firstLabel,
                                  Qx3DViewInputEdit* edits[3]) {
    // The title stays empty here because showStates sets it from the form. Label numbers count up
    // from firstLabel: 1670 gives 1670, 1671 and 1672 for X, Y and Z. The edits belong to the
    // group, so the caller's array holds plain pointers that must not be deleted.
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::number(groupId));
    auto* grid = new QGridLayout(group);
    const QString names[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："), QStringLiteral("Ｚ：")};
    for (int axis = 0; axis < 3; ++axis) {
        grid->addWidget(makeFieldLabel(group, names[axis], firstLabel + axis), axis, 0);
        edits[axis] = makeRealField(group, ids[axis], QxInputEdit::Real);
        grid->addWidget(edits[axis], axis, 1);
    }
    return group;
}

} // namespace

// result_ starts as the incoming values, so result() returns them unchanged until accept succeeds.
// shownKind_ remembers the kind last applied, because the combo box already holds the new one when
// kindChosen runs.
QxLightPropertyDlg::QxLightPropertyDlg(const QxLightPropertyValues& values, QWidget* parent)
    : QDialog(parent), form_(values), result_(values), details_(this),
      shownKind_(values.kindName) {
    setWindowTitle(QStringLiteral("光源の属性"));
    setObjectName(QStringLiteral("238"));
    auto* body = new QVBoxLayout;

    kind_ = new QComboBox(this);
    kind_->setObjectName(QString::number(LPF::kindList));
    // Kinds are later matched by their text, not by index, so the order of this list can change
    // without touching showValues or readControls.
    for (const char16_t* name : LPF::listedKinds)
        kind_->addItem(QString::fromUtf16(name));
    // activated is sent for the user's choice alone, so setCurrentIndex in showValues and
    // kindChosen does not come back into kindChosen.
    connect(kind_, &QComboBox::activated, this, &QxLightPropertyDlg::kindChosen);
    swatch_ = new QLabel(this);
    swatch_->setObjectName(QString::number(LPF::colourSwatch));
    swatch_->setMinimumSize(40, 20);
    // Without the filled background the label would not paint the Window colour that showStates
    // puts in its palette.
    swatch_->setAutoFillBackground(true);
    swatch_->setFrameShape(QFrame::Box);
    QPushButton* changeColour = lightPropertyButton(this, LPF::colourButton, QStringLiteral("変更..."));
    connect(changeColour, &QPushButton::clicked, this, &QxLightPropertyDlg::changeColour);
    intensity_ = makeRealField(this, LPF::intensityEdit, QxInputEdit::Real);
    auto* top = new QGridLayout;
    top->addWidget(makeFieldLabel(this, QStringLiteral("光源の種類：")), 0, 0);
    top->addWidget(kind_, 0, 1);
    top->addWidget(makeFieldLabel(this, QStringLiteral("色：")), 1, 0);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(swatch_);
    colourRow->addWidget(changeColour);
    colourRow->addStretch(1);
    top->addLayout(colourRow, 1, 1);
    top->addWidget(makeFieldLabel(this, QStringLiteral("光の強度：")), 2, 0);
    top->addWidget(intensity_, 2, 1);
    body->addLayout(top);

    const int positionIds[3] = {LPF::positionX, LPF::positionY, LPF::positionZ};
    const int directionIds[3] = {LPF::directionX, LPF::directionY, LPF::directionZ};
    positionGroup_ = lightPropertyAxisGroup(this, LPF::positionGroup, positionIds, 1670, position_);
    directionGroup_ =
        lightPropertyAxisGroup(this, LPF::directionGroup, directionIds, 1673, direction_);
    auto* groups = new QHBoxLayout;
    groups->addWidget(positionGroup_);
    groups->addWidget(directionGroup_);
    body->addLayout(groups);

    attenuate_ = lightPropertyCheck(this, LPF::attenuateCheck, QStringLiteral("光を減衰させる"));
    // clicked, unlike toggled, is not sent by setChecked, so showValues can set the tick without
    // running the form's rule again. The shadow check relies on the same.
    connect(attenuate_, &QCheckBox::clicked, this, &QxLightPropertyDlg::attenuateClicked);
    attenuationButton_ =
        lightPropertyButton(this, LPF::attenuationButton, QStringLiteral("減衰の詳細..."));
    connect(attenuationButton_, &QPushButton::clicked, this,
            &QxLightPropertyDlg::showAttenuationDetails);
    auto* attenuationRow = new QHBoxLayout;
    attenuationRow->addWidget(attenuate_);
    attenuationRow->addWidget(attenuationButton_);
    attenuationRow->addStretch(1);
    body->addLayout(attenuationRow);

    shadow_ = lightPropertyCheck(this, LPF::shadowCheck, QStringLiteral("影を生成"));
    connect(shadow_, &QCheckBox::clicked, this, &QxLightPropertyDlg::shadowClicked);
    softnessLabel_ = makeFieldLabel(this, QStringLiteral("影の柔らかさ(0～10)："), LPF::softnessLabel);
    softness_ = makeRealField(this, LPF::softnessEdit, QxInputEdit::NonNegativeReal);
    softness_->hasMinimum = true;
    softness_->realMinimum = 0.0;
    // editingFinished comes on Enter and when the focus leaves the edit, so softnessTyped can also
    // run while the user is on the way to another control.
    connect(softness_, &QLineEdit::editingFinished, this, &QxLightPropertyDlg::softnessTyped);
    softnessBar_ = new QScrollBar(Qt::Horizontal, this);
    softnessBar_->setObjectName(QString::number(LPF::softnessBar));
    // The bar has whole steps from 0 to 100. Converting between a softness and a bar position is
    // left to the form, in softnessBarPosition and scrollSoftness.
    softnessBar_->setRange(0, 100);
    softnessBar_->setSingleStep(1);
    softnessBar_->setPageStep(10);
    connect(softnessBar_, &QScrollBar::actionTriggered, this, &QxLightPropertyDlg::scrollSoftness);
    precisionLabel_ = makeFieldLabel(this, QStringLiteral("精度："), LPF::precisionLabel);
    precision_ = makeCountField(this, LPF::precisionEdit, 1);
    auto* shadowGrid = new QGridLayout;
    shadowGrid->addWidget(shadow_, 0, 0, 1, 3);
    shadowGrid->addWidget(softnessLabel_, 1, 0);
    shadowGrid->addWidget(softness_, 1, 1);
    shadowGrid->addWidget(softnessBar_, 1, 2);
    shadowGrid->addWidget(precisionLabel_, 2, 0);
    shadowGrid->addWidget(precision_, 2, 1);
    body->addLayout(shadowGrid);

    detailsButton_ = lightPropertyButton(this, LPF::detailsButton, QStringLiteral("その他..."));
    connect(detailsButton_, &QPushButton::clicked, this, &QxLightPropertyDlg::showKindDetails);
    auto* detailsRow = new QHBoxLayout;
    detailsRow->addStretch(1);
    detailsRow->addWidget(detailsButton_);
    body->addLayout(detailsRow);

    layOutBesideOkCancel(this, body);
    colorAxisLabels(this);
    // This must stay last: showValues and showStates use the control pointers unchecked, and they
    // are null until the code above has made the controls.
    showValues();
}

// Rewrites the edits from the form, so any text not yet read by readControls is lost. It ends with
// showStates, which makes a separate call to that needless.
void QxLightPropertyDlg::showValues() {
    const QxLightPropertyValues& v = form_.values;
    // A kind missing from the list gives index -1 and an empty selection. readControls then keeps
    // the name the form already has instead of storing an empty one.
    const int index = kind_->findText(QString::fromStdU16String(v.kindName));
    kind_->setCurrentIndex(index);
    showRealField(*intensity_, v.power);
    for (int axis = 0; axis < 3; ++axis) {
        showRealField(*position_[axis], v.position[axis]);
        showRealField(*direction_[axis], v.direction[axis]);
    }
    // A flag counts as on when it equals 1. A 2 would show as unchecked, and the next successful
    // readControls would store 0.
    attenuate_->setChecked(v.attenuationEnabled == 1);
    shadow_->setChecked(v.shadowing == 1);
    showRealField(*softness_, v.softness);
    showCountField(*precision_, v.areaLightPrecision);
    showStates();
}

// Refreshes captions, enabled states, the softness bar and the swatch but leaves the text of the
// edits alone. Handlers can therefore call it while numbers are still unread, as changeColour
// does.
void QxLightPropertyDlg::showStates() {
    positionGroup_->setTitle(QString::fromStdU16String(form_.positionCaption()));
    directionGroup_->setTitle(QString::fromStdU16String(form_.directionCaption()));
    directionGroup_->setEnabled(form_.isEnabled(LPF::directionGroup));
    // The position edits are disabled one by one and their group stays enabled, while the
    // direction group is disabled as a whole. The answer for positionX stands for all three axes.
    for (int axis = 0; axis < 3; ++axis)
        position_[axis]->setEnabled(form_.isEnabled(LPF::positionX));
    attenuate_->setEnabled(form_.isEnabled(LPF::attenuateCheck));
    attenuationButton_->setEnabled(form_.isEnabled(LPF::attenuationButton));
    softnessLabel_->setEnabled(form_.isEnabled(LPF::softnessLabel));
    softness_->setEnabled(form_.isEnabled(LPF::softnessEdit));
    softnessBar_->setEnabled(form_.isEnabled(LPF::softnessBar));
    precisionLabel_->setEnabled(form_.isEnabled(LPF::precisionLabel));
    precision_->setEnabled(form_.isEnabled(LPF::precisionEdit));
    detailsButton_->setEnabled(form_.isEnabled(LPF::detailsButton));
    // setValue: a position set outside a scroll action is no thumb track.
    softnessBar_->setValue(form_.softnessBarPosition());
    QPalette palette = swatch_->palette();
    palette.setColor(QPalette::Window, packedToColour(form_.values.colour));
    swatch_->setPalette(palette);
    swatch_->update();
}

// Fills a copy and assigns it at the end, so a refused number leaves the form as it was. If the
// power reads well but direction Z is refused, the form keeps its old power too. Starting from
// form_.values also preserves what has no edit here, such as the colour.
bool QxLightPropertyDlg::readControls() {
    QxLightPropertyValues v = form_.values;
    v.kindName = kind_->currentIndex() >= 0 ? kind_->currentText().toStdU16String() : v.kindName;
    if (!readDialogRealField(this, intensity_, v.power))
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        if (!readDialogRealField(this, position_[axis], v.position[axis]) ||
            !readDialogRealField(this, direction_[axis], v.direction[axis]))
            return false;
    }
    v.attenuationEnabled = attenuate_->isChecked() ? 1 : 0;
    v.shadowing = shadow_->isChecked() ? 1 : 0;
    if (!readDialogRealField(this, softness_, v.softness) ||
        !readDialogIntegerField(this, precision_, v.areaLightPrecision))
        return false;
    form_.values = v;
    return true;
}

// The previous name has to come from shownKind_, since readControls overwrites the form's kindName
// with the new choice. The form needs both names to apply the change.
void QxLightPropertyDlg::kindChosen(int) {
    const std::u16string oldKind = shownKind_;
    if (!readControls()) {
        // The form still holds the old kind after a refused number, so the list is put back to
        // match it.
        kind_->setCurrentIndex(kind_->findText(QString::fromStdU16String(oldKind)));
        return;
    }
    shownKind_ = form_.values.kindName;
    form_.kindChanged(oldKind);
    showValues();
}

void QxLightPropertyDlg::changeColour() {
    QColor colour = packedToColour(form_.values.colour);
    // The picker is a replaceable function and may be empty. In that case, or when it returns
    // false, the colour stays as it is.
    QxColourPicker& picker = propertyDialogColourPicker();
    if (!picker || !picker(this, colour))
        return;
    form_.values.colour = colourToPacked(colour);
    showStates();
}

// The new tick must reach the form before its rule runs, hence the read first.
void QxLightPropertyDlg::attenuateClicked() {
    if (!readControls())
        return;
    form_.attenuateClicked();
    showStates();
}

void QxLightPropertyDlg::shadowClicked() {
    if (!readControls())
        return;
    form_.shadowClicked();
    showStates();
}

// Runs inside the bar's actionTriggered, when sliderPosition already has the proposed place but
// value does not.
void QxLightPropertyDlg::scrollSoftness(int sliderAction) {
    const QxScrollAction action = metaScrollAction(sliderAction);
    if (action == QxScrollAction::Other)
        return;
    if (readControls())
        form_.scrollSoftness(action, softnessBar_->sliderPosition());
    // Qt takes the slider position as the new value once this handler returns, so the form's
    // position has to be set here or the proposed one would win. If a number was refused, the form
    // is unchanged and both the bar and the edits return to its values.
    softnessBar_->setSliderPosition(form_.softnessBarPosition());
    showValues();
}

void QxLightPropertyDlg::softnessTyped() {
    // Leaving the edit while the dialog closes reads nothing more.
    if (closing_ || !readControls())
        return;
    form_.softnessTyped();
    showStates();
}

// Neither reads nor rewrites the controls, so unread text does not block the details and is not
// lost. What the form gains here survives later reads, because readControls starts from
// form_.values.
void QxLightPropertyDlg::showAttenuationDetails() {
    form_.runAttenuationDetails(details_);
}

// Typed values are read first because showValues replaces them after OK. When the details are
// cancelled the controls are left untouched.
void QxLightPropertyDlg::showKindDetails() {
    if (!readControls())
        return;
    if (form_.runKindDetails(details_))
        showValues();
}

void QxLightPropertyDlg::accept() {
    if (!readControls())
        return;
    // Set before the dialog hides, since hiding can take the focus from the softness edit and so
    // call softnessTyped.
    closing_ = true;
    result_ = form_.accept();
    QDialog::accept();
}

// Returns false with values untouched when the dialog is cancelled. parent_ is a QPointer, so if
// the parent widget has been destroyed the dialog opens without a parent.
bool QxLightPropertyDialogs::runLightProperties(QxLightPropertyValues& values) {
    // A light whose placement its joint owns opens with the position and
    // direction edits disabled (the form's rule).
    QxLightPropertyDlg dialog(values, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.result();
    return true;
}

// Shows nothing when no command dialogs are set.
void QxLightPropertyDialogs::showMessageList(const std::u16string& title,
                                             const std::u16string& text) {
    if (QxCommandDialogs* dialogs = commandDialogs())
        dialogs->showMessageList(title, text);
}
