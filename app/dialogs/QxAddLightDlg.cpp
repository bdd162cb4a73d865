/*
 * Lets the user set up a light and keeps the controls in step with its form. The constructor
 * builds the widgets and ends in showState, which copies captions, enabled states, bar position
 * and colour from the form to the widgets. User actions run the other way: a handler reads the
 * typed fields where it needs them, changes the form, then calls showState again. The form holds
 * the state, and controls are found by their numeric id, used as object name.
 */
#include "app/dialogs/QxAddLightDlg.h"

#include "app/controls/QxDialogButtons.h"
#include "app/dialogs/QxMetaDialogParts.h" // metaScrollAction
#include "app/dialogs/QxTriangleMeshPropertyDlg.h" // propertyDialogColourPicker
#include "commands/QxAddLightForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The id goes to makeSideButton along with the caption, so each button made here is tied to a
// control id of the form.
QPushButton* lightDlgButton(QWidget* parent, int id, const QString& text) {
    auto* button = makeSideButton(text, id, parent);
    return button;
}

// The id becomes the object name, which lets showState find the box through findChild when it
// enables or disables the form's fields.
QCheckBox* lightDlgCheck(QWidget* parent, int id, const QString& text) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QString::number(id));
    return check;
}

} // namespace

QxAddLightDlg::QxAddLightDlg(QxAddLightForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent), light_(form), details_(this) {
    using F = QxAddLightForm;
    auto* body = new QVBoxLayout;

    // The light's colour: no material.
    swatch_ = new QLabel(this);
    // The swatch is named by a literal id; showState reaches it through the member, not by name.
    swatch_->setObjectName(QStringLiteral("1034"));
    swatch_->setMinimumSize(40, 20);
    // Without this the label would not paint its palette's Window colour, and the colour set in
    // showState would stay invisible.
    swatch_->setAutoFillBackground(true);
    swatch_->setFrameShape(QFrame::Box);
    QPushButton* changeColour = lightDlgButton(this, 1031, QStringLiteral("変更..."));
    connect(changeColour, &QPushButton::clicked, this, &QxAddLightDlg::changeLightColour);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("色："), this));
    colourRow->addWidget(swatch_);
    colourRow->addWidget(changeColour);
    colourRow->addStretch(1);
    body->addLayout(colourRow);

    // The list holds names only. A choice is turned back into a kind code by looking up its text,
    // so the order of listedKinds carries no meaning and can change freely.
    kind_ = new QComboBox(this);
    kind_->setObjectName(QString::number(F::kind));
    for (const int code : F::listedKinds)
        kind_->addItem(QString::fromStdU16String(getLightKindName(code)));
    // activated fires for the user's choice but not for setCurrentIndex, so showState can select
    // an entry without coming back here. A name without a code gives a negative result and changes
    // nothing.
    connect(kind_, &QComboBox::activated, this, [this](int index) {
        const int code = findLightKind(kind_->itemText(index).toStdU16String());
        if (code >= 0)
            change(QxAddLightForm::kind, code);
    });
    auto* top = new QGridLayout;
    top->addWidget(label(QStringLiteral("光源の種類：")), 0, 0);
    top->addWidget(kind_, 0, 1);
    top->addWidget(label(QStringLiteral("光の強度：")), 1, 0);
    top->addWidget(field(F::intensity), 1, 1);
    body->addLayout(top);

    // The titles of both groups are only initial: showState replaces them with the form's
    // captions. The groups also get the form's ids as object names.
    positionGroup_ = axisGroup(QStringLiteral("位置"), {F::positionX, F::positionY, F::positionZ}, 1670);
    positionGroup_->setObjectName(QString::number(F::positionGroup));
    directionGroup_ =
        axisGroup(QStringLiteral("方向（ベクトル）"), {F::directionX, F::directionY, F::directionZ}, 1673);
    directionGroup_->setObjectName(QString::number(F::directionGroup));
    auto* groups = new QHBoxLayout;
    groups->addWidget(positionGroup_);
    groups->addWidget(directionGroup_);
    body->addLayout(groups);

    // clicked, unlike toggled, is not emitted by setChecked, so writing the form's value into the
    // box does not start another change. The bool arrives in change as 0 or 1.
    QCheckBox* attenuate = lightDlgCheck(this, F::attenuate, QStringLiteral("光を減衰させる"));
    connect(attenuate, &QCheckBox::clicked, this, [this](bool on) { change(QxAddLightForm::attenuate, on); });
    attenuationButton_ = lightDlgButton(this, F::attenuationButton, QStringLiteral("減衰の詳細..."));
    connect(attenuationButton_, &QPushButton::clicked, this, &QxAddLightDlg::showAttenuationDetails);
    auto* attenuationRow = new QHBoxLayout;
    attenuationRow->addWidget(attenuate);
    attenuationRow->addWidget(attenuationButton_);
    attenuationRow->addStretch(1);
    body->addLayout(attenuationRow);

    QCheckBox* shadows = lightDlgCheck(this, F::shadows, QStringLiteral("影を生成"));
    connect(shadows, &QCheckBox::clicked, this, [this](bool on) { change(QxAddLightForm::shadows, on); });
    softnessLabel_ = label(QStringLiteral("影の柔らかさ(0～10)："), F::softnessLabel);
    // The edit needs its own connection because a typed softness must also move the bar. If field
    // returned something other than a line edit, the cast gives null and nothing is connected.
    QWidget* softness = field(F::softness);
    if (auto* edit = qobject_cast<QLineEdit*>(softness))
        connect(edit, &QLineEdit::editingFinished, this, &QxAddLightDlg::softnessTyped);
    // The bar counts in whole steps from 0 to 100, an arrow click moving it by 1 and a click in
    // the trough by 10. The form converts between this position and the softness.
    softnessBar_ = new QScrollBar(Qt::Horizontal, this);
    softnessBar_->setObjectName(QString::number(F::softnessBar));
    softnessBar_->setRange(0, 100);
    softnessBar_->setSingleStep(1);
    softnessBar_->setPageStep(10);
    // actionTriggered comes after the slider position has moved but before the value follows, so
    // the handler can still correct where the bar ends up.
    connect(softnessBar_, &QScrollBar::actionTriggered, this, &QxAddLightDlg::scrollSoftness);
    precisionLabel_ = label(QStringLiteral("精度："), F::precisionLabel);
    auto* shadowGrid = new QGridLayout;
    shadowGrid->addWidget(shadows, 0, 0, 1, 3);
    shadowGrid->addWidget(softnessLabel_, 1, 0);
    shadowGrid->addWidget(softness, 1, 1);
    shadowGrid->addWidget(softnessBar_, 1, 2);
    shadowGrid->addWidget(precisionLabel_, 2, 0);
    shadowGrid->addWidget(field(F::precision), 2, 1);
    body->addLayout(shadowGrid);

    detailsButton_ = lightDlgButton(this, F::detailsButton, QStringLiteral("その他..."));
    connect(detailsButton_, &QPushButton::clicked, this, &QxAddLightDlg::showKindDetails);
    auto* detailsRow = new QHBoxLayout;
    detailsRow->addStretch(1);
    detailsRow->addWidget(detailsButton_);
    body->addLayout(detailsRow);

    setBody(body);
    // This has to come last: showState uses the member widgets without null checks and finds the
    // field controls by name.
    showState();
}

// Stores one value through the base, then refreshes what may depend on it. A new kind, for
// example, can change the group captions and the enabled controls.
void QxAddLightDlg::change(int id, double value) {
    changeField(id, value);
    showState();
}

// Works only from the form to the widgets and leaves the text of the edits alone, so it may run
// while typed text is still unread.
void QxAddLightDlg::showState() {
    // findText gives -1 for a name not in the list, which leaves the combo box with no selection.
    kind_->setCurrentIndex(kind_->findText(QString::fromStdU16String(light_.kindName())));
    positionGroup_->setTitle(QString::fromStdU16String(light_.fieldLabel(QxAddLightForm::positionGroup)));
    directionGroup_->setTitle(QString::fromStdU16String(light_.fieldLabel(QxAddLightForm::directionGroup)));
    directionGroup_->setEnabled(light_.isControlEnabled(QxAddLightForm::directionGroup));
    attenuationButton_->setEnabled(light_.isControlEnabled(QxAddLightForm::attenuationButton));
    detailsButton_->setEnabled(light_.isControlEnabled(QxAddLightForm::detailsButton));
    softnessLabel_->setEnabled(light_.isControlEnabled(QxAddLightForm::softnessLabel));
    softnessBar_->setEnabled(light_.isControlEnabled(QxAddLightForm::softnessBar));
    precisionLabel_->setEnabled(light_.isControlEnabled(QxAddLightForm::precisionLabel));
    // Fields without a control in this dialog are skipped, since findChild returns null for them.
    for (const QxAddField& bound : light_.fields())
        if (QWidget* control = findChild<QWidget*>(QString::number(bound.id)))
            control->setEnabled(bound.enabled);
    // setValue, not setSliderPosition: a position set outside a scroll
    // action would count as the thumb tracked there.
    softnessBar_->setValue(light_.softnessBarPosition());
    // The palette is copied, changed and set again, because the widget only hands out a const
    // reference.
    QPalette palette = swatch_->palette();
    palette.setColor(QPalette::Window, packedToColour(light_.colour));
    swatch_->setPalette(palette);
    swatch_->update();
}

// Edits a copy of the colour, so the form keeps the old one when there is no picker or the picker
// returns false. Typed fields are neither read nor rewritten here.
void QxAddLightDlg::changeLightColour() {
    QColor colour = packedToColour(light_.colour);
    QxColourPicker& picker = propertyDialogColourPicker();
    if (!picker || !picker(this, colour))
        return;
    light_.colour = colourToPacked(colour);
    showState();
}

// Passes a bar movement to the form and shows the softness that results. Actions that
// metaScrollAction maps to Other end before anything is read.
void QxAddLightDlg::scrollSoftness(int sliderAction) {
    const QxScrollAction action = metaScrollAction(sliderAction);
    if (action == QxScrollAction::Other)
        return;
    // The typed values go into the form first, so that writeFields below does not replace them
    // with older ones. If reading fails the form is not scrolled, and the bar returns to the
    // form's position.
    if (readFields())
        light_.scrollSoftness(action, softnessBar_->sliderPosition());
    // Qt copies the slider position into the value once this handler returns, so the position set
    // here is the one that stays. With the bar at 30, a page step arrives with sliderPosition at
    // 40 and value still 30.
    softnessBar_->setSliderPosition(light_.softnessBarPosition());
    writeFields();
    showState();
}

// Runs when the softness edit loses focus or Return is pressed in it.
void QxAddLightDlg::softnessTyped() {
    // Leaving the field while OK closes the dialog reads nothing more.
    if (light_.isAccepted() || !readFields())
        return;
    // readFields has already stored the number; the form now reacts to it, and showState moves the
    // bar to match.
    light_.softnessTyped();
    showState();
}

// Opens the attenuation details through the runner, whose parent is this dialog. The main fields
// are not read before or rewritten after.
void QxAddLightDlg::showAttenuationDetails() {
    light_.runAttenuationDetails(details_);
}

// Reads the typed fields first so the details dialog starts from the current values, and does not
// open it if that fails.
void QxAddLightDlg::showKindDetails() {
    if (!readFields())
        return;
    // The kind is noted before the dialog runs. Only an accepted result for a line or area light
    // rewrites the fields here; the details dialog still opens for other kinds, because the call
    // stands first in the condition.
    const int code = light_.kindCode();
    if (light_.runKindDetails(details_) && (code == kLightLine || code == kLightArea)) {
        writeFields();
        showState();
    }
}
