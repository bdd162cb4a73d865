/*
 * Builds the option windows of the rigid motions and keeps their fields in step with each
 * operation's form. Typing, and most of the controls, run readFields(), which copies the fields
 * into the form; showFormValues() carries the form's values back. The live windows (736, 737) put
 * their controls together with the makers of QxLiveMotionDlg, which must have filled toggle_,
 * lower_, apply_ and specify_ before finishLayout() shows the first values. The windows of the
 * picked points (241, 406) get OK and Cancel from their template base. The form pointer can become
 * null while a window still exists, so handlers test it before use.
 */
#include "app/dialogs/QxMotionOperationDialogs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "interaction/QxFormCoordinates.h"
#include "operations/QxMoveByTwoPointsForm.h"
#include "operations/QxMoveFiguresForm.h"
#include "operations/QxRotateByThreePointsForm.h"
#include "operations/QxRotateFiguresForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Calls `read` whenever the user edits one of the fields.
void motionReadOnEdit(const QxCoordinateFields& fields, QObject* owner,
                      const std::function<void()>& read) {
    // The lambda keeps its own copy of `read`, because the callers pass a temporary. textEdited
    // reports typing but not setText(), so showing the form's values does not read them straight
    // back. With `owner` as context Qt drops the connection when the owner is destroyed.
    for (auto* edit : fields.edits)
        QObject::connect(edit, &QLineEdit::textEdited, owner, [read] { read(); });
}

// The rotation groups label their fields "Ｘ軸：", "Ｙ軸：", "Ｚ軸：".
void motionAxisLabels(QGroupBox* group, int firstLabelId) {
    const QString texts[3] = {QStringLiteral("Ｘ軸："), QStringLiteral("Ｙ軸："),
                              QStringLiteral("Ｚ軸：")};
    // The labels are found by object name, which is their id in decimal: a first id of 1673 gives
    // "1673", "1674" and "1675" for X, Y and Z. A label that is not found is skipped.
    for (int i = 0; i < 3; ++i)
        if (auto* label = group->findChild<QLabel*>(QString::number(firstLabelId + i)))
            label->setText(texts[i]);
}

Qx3DPoint motionPoint(const std::array<double, 3>& v) { return {v[0], v[1], v[2]}; }

std::array<double, 3> motionArray(const Qx3DPoint& p) { return {p.x, p.y, p.z}; }

// A group with the fields and a button beside them.
QWidget* motionGroupWithButton(QWidget* parent, QGroupBox* group, QPushButton* button) {
    // Adding the group to the row moves it from its former parent into `box`, so it is hidden and
    // shown together with the part of the window that holds `box`. A null `button` leaves the
    // group alone in the row.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(group, 1);
    if (button != nullptr)
        row->addWidget(button, 0, Qt::AlignBottom);
    return box;
}

} // namespace

void showMotionRefusal(QWidget* dialog, const std::u16string& refusal) {
    // An empty string means the form had nothing to object to, so no message appears.
    if (!refusal.empty())
        showDialogMessage(dialog, QString::fromStdU16String(refusal));
}

// ---- QxLiveMotionDlg ----

QxLiveMotionDlg::QxLiveMotionDlg(const QString& title, QxRigidMotionForm& form, QWidget* parent)
    : QxOptionDialogBase(title, parent), motion_(&form) {}

// Shared path of the buttons that act on the form: test the form, read the fields, act, then show
// the values again if asked.
QPushButton* QxLiveMotionDlg::makeActionButton(const QString& text, int controlId,
                                               std::function<void()> action, bool showAfter) {
    QPushButton* button = makeButton(text, controlId);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action), showAfter] {
        if (!motion_)
            return;
        // The fields must reach the form before the action, or the action would work on values
        // older than the ones on screen.
        readFields();
        action();
        // Needed where the action changes values that the fields show, such as the centre.
        // showFormValues() tests the form again, so it does nothing if the action has detached
        // this window.
        if (showAfter)
            showFormValues();
    });
    return button;
}

QCheckBox* QxLiveMotionDlg::makeActionCheck(const QString& text, int controlId,
                                            std::function<void(bool)> action, bool showAfter) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::number(controlId));
    // clicked, unlike toggled, is not sent by setChecked(). showFormValues() can therefore set the
    // box from the form without running the action again.
    connect(check, &QCheckBox::clicked, this,
            [this, action = std::move(action), showAfter](bool on) {
                if (!motion_)
                    return;
                readFields();
                action(on);
                if (showAfter)
                    showFormValues();
            });
    return check;
}

void QxLiveMotionDlg::makeToggle(int controlId) {
    toggle_ = new QxIconToggleButton(this);
    toggle_->setObjectName(QString::number(controlId));
    connect(toggle_, &QPushButton::clicked, this, [this] {
        if (!motion_)
            return;
        // The collapsed state lives in the form and not in the window, so a window made later for
        // the same form opens the same way.
        motion_->compact = !motion_->compact;
        showCollapsed();
    });
}

QPushButton* QxLiveMotionDlg::makeCloseButton() {
    QPushButton* close = makeButton(QStringLiteral("閉じる"), 2);
    // reject() leads to accept(), so this button, Escape and Enter all end the operation by the
    // same path.
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    return close;
}

void QxLiveMotionDlg::makeApplyButton(int controlId) {
    // The lambda uses motion_ without a test because makeActionButton() has tested it just before.
    apply_ = makeActionButton(QStringLiteral("適用"), controlId, [this] { motion_->apply(); });
}

// The fields are read before setSpecifyCentre() runs. On switching on, readFields() still sees the
// old state and leaves the form's centre alone; on switching off, it stores the last typed centre
// first. The values are then shown again, which also updates the read-only state.
void QxLiveMotionDlg::makeSpecifyCheck(int controlId) {
    specify_ = makeActionCheck(
        QStringLiteral("指定"), controlId, [this](bool on) { motion_->setSpecifyCentre(on); },
        true);
}

void QxLiveMotionDlg::readOnEdit(const QxCoordinateFields& fields) {
    motionReadOnEdit(fields, this, [this] { readFields(); });
}

// Dereferences specify_, apply_ and motion_ without a test, so it may run only after both makers
// and with a form attached. The showFormValues() overrides that call it return early without a
// form.
void QxLiveMotionDlg::showCentreState(const QxCoordinateFields& centre,
                                      QPushButton* centreButton) {
    specify_->setChecked(motion_->specifyCentre);
    // Read-only fields still show the form's centre while "指定" is off, but the user cannot type
    // over it.
    for (auto* edit : centre.edits)
        edit->setReadOnly(!motion_->specifyCentre);
    centreButton->setEnabled(motion_->specifyCentre);
    apply_->setEnabled(motion_->applyEnabled());
}

// Must be the last step of a window's constructor: it needs `lower_` and all the controls.
// showFormValues() is virtual and reaches the window's own override only because that window's
// constructor body is already running; from the base constructor it would not.
void QxLiveMotionDlg::finishLayout(QLayout* top) {
    auto* content = new QVBoxLayout(this);
    content->addLayout(top);
    content->addWidget(lower_);
    colorAxisLabels(this);
    showFormValues();
    showCollapsed();
}

void QxLiveMotionDlg::showCollapsed() {
    // The lower part is the single widget that is hidden, so whatever must stay visible when
    // collapsed belongs in the `top` layout.
    if (motion_)
        collapseLowerParts(motion_->compact, toggle_, {lower_});
}

// Does not call QDialog::accept(): the form is told to close and the window's end follows from the
// operation. The fields are read first so that the form closes with what is on screen.
void QxLiveMotionDlg::accept() {
    if (!motion_)
        return;
    readFields();
    // Keep this as the last statement, since ending the operation may detach this window and clear
    // motion_.
    motion_->pressClose();
}

// ---- QxMoveFiguresDlg (736) ----

QxMoveFiguresDlg::QxMoveFiguresDlg(QxMoveFiguresForm& form, QWidget* parent)
    : QxLiveMotionDlg(QStringLiteral("図形の移動"), form, parent),
      move_(this, QStringLiteral("移動"), QxMoveFiguresForm::moveIds, 1670),
      rotation_(this, QStringLiteral("回転(度）"), QxMoveFiguresForm::rotationIds, 1673),
      centre_(this, QStringLiteral("回転中心"), QxMoveFiguresForm::centreIds, 1676) {
    // Label ids run in threes: 1670 to 1672 for the move, 1673 to 1675 for the rotation and 1676
    // to 1678 for the centre. The number given here must match the first label id passed to
    // rotation_ above.
    motionAxisLabels(rotation_.group, 1673);
    makeToggle(QxMoveFiguresForm::collapseId);
    QPushButton* close = makeCloseButton();
    QPushButton* zeroMove = makeActionButton(QStringLiteral("0"), QxMoveFiguresForm::zeroMoveId,
                                             [this] { this->form()->zeroMove(); });
    QPushButton* zeroRotation =
        makeActionButton(QStringLiteral("0"), QxMoveFiguresForm::zeroRotationId,
                         [this] { this->form()->zeroRotation(); });
    makeApplyButton(QxMoveFiguresForm::applyId);
    // Shows the values again, because the action is meant to change the centre that the fields
    // display.
    initialPosition_ =
        makeActionButton(QStringLiteral("初期位置"), QxMoveFiguresForm::initialPositionId,
                         [this] { this->form()->initialPosition(); }, true);
    makeSpecifyCheck(QxMoveFiguresForm::specifyCentreId);
    // No values are shown afterwards: the click has already put the box in its new state, and the
    // form receives the same state.
    rightDrag_ = makeActionCheck(
        QStringLiteral("右ドラッグで回転"), QxMoveFiguresForm::rightDragId,
        [this](bool on) { this->form()->setRightDragRotates(on); }, false);
    readOnEdit(move_);
    readOnEdit(rotation_);
    readOnEdit(centre_);

    // Just the toggle and "閉じる" go into the top row, so collapsing this window hides all of its
    // fields.
    auto* top = new QHBoxLayout;
    top->addWidget(toggle_);
    top->addStretch(1);
    top->addWidget(close);
    lower_ = new QWidget(this);
    auto* lower = new QVBoxLayout(lower_);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(motionGroupWithButton(lower_, move_.group, zeroMove));
    lower->addWidget(motionGroupWithButton(lower_, rotation_.group, zeroRotation));
    lower->addWidget(apply_);
    lower->addWidget(centre_.group);
    auto* centreButtons = new QHBoxLayout;
    centreButtons->addWidget(specify_);
    centreButtons->addWidget(initialPosition_);
    lower->addLayout(centreButtons);
    lower->addWidget(rightDrag_);
    finishLayout(top);
}

// The cast holds because the constructor accepts nothing but a QxMoveFiguresForm. A null motion_
// stays null, which the callers test.
QxMoveFiguresForm* QxMoveFiguresDlg::form() const {
    return static_cast<QxMoveFiguresForm*>(motion_);
}

// Reads all the groups at once, whichever field was edited, so the form also takes the other
// fields from their displayed text.
void QxMoveFiguresDlg::readFields() {
    QxMoveFiguresForm* f = form();
    if (!f)
        return;
    f->move = motionPoint(move_.values());
    f->rotationDegrees = rotation_.floatValues();
    // With "指定" off the centre belongs to the form, and the text of the read-only fields must not
    // overwrite it.
    if (f->specifyCentre)
        f->centre = centre_.floatValues();
}

void QxMoveFiguresDlg::showFormValues() {
    QxMoveFiguresForm* f = form();
    if (!f)
        return;
    move_.show(motionArray(f->move));
    rotation_.show(f->rotationDegrees);
    centre_.show(f->centre);
    rightDrag_->setChecked(f->rightDragRotates);
    // Comes from the base and sets what depends on "指定", including the enabled state of "初期位置".
    showCentreState(centre_, initialPosition_);
}

// ---- QxRotateFiguresDlg (737) ----

QxRotateFiguresDlg::QxRotateFiguresDlg(QxRotateFiguresForm& form, QWidget* parent)
    : QxLiveMotionDlg(QStringLiteral("図形の回転"), form, parent),
      rotation_(this, QStringLiteral("回転(度）"), QxRotateFiguresForm::rotationIds, 1670),
      centre_(this, QStringLiteral("回転中心"), QxRotateFiguresForm::centreIds, 1673) {
    // Here the rotation is the first group, so its labels start at 1670 and those of the centre at
    // 1673.
    motionAxisLabels(rotation_.group, 1670);
    makeToggle(QxRotateFiguresForm::collapseId);
    QPushButton* zero = makeActionButton(QStringLiteral("0"), QxRotateFiguresForm::zeroId,
                                         [this] { this->form()->zero(); });
    makeApplyButton(QxRotateFiguresForm::applyId);
    QPushButton* close = makeCloseButton();
    makeSpecifyCheck(QxRotateFiguresForm::specifyCentreId);
    figuresCentre_ =
        makeActionButton(QStringLiteral("図形中心"), QxRotateFiguresForm::figuresCentreId,
                         [this] { this->form()->useFiguresCentre(); }, true);
    readOnEdit(rotation_);
    readOnEdit(centre_);

    auto* top = new QHBoxLayout;
    // Unlike in the move window, the rotation group and "適用" sit in the top part. They stay usable
    // when collapsed, and just the centre's controls are hidden.
    top->addWidget(motionGroupWithButton(this, rotation_.group, zero), 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(toggle_);
    buttons->addWidget(apply_);
    buttons->addWidget(close);
    buttons->addStretch(1);
    top->addLayout(buttons);
    lower_ = new QWidget(this);
    auto* lower = new QVBoxLayout(lower_);
    lower->setContentsMargins(0, 0, 0, 0);
    auto* centreButtons = new QHBoxLayout;
    centreButtons->addWidget(specify_);
    centreButtons->addWidget(figuresCentre_);
    lower->addLayout(centreButtons);
    lower->addWidget(centre_.group);
    finishLayout(top);
}

// The constructor takes a QxRotateFiguresForm, so the downcast matches the object behind motion_.
QxRotateFiguresForm* QxRotateFiguresDlg::form() const {
    return static_cast<QxRotateFiguresForm*>(motion_);
}

// This form keeps rotation and centre as points, hence the conversion through motionPoint(). As in
// the move window, the centre is read just while it is specified.
void QxRotateFiguresDlg::readFields() {
    QxRotateFiguresForm* f = form();
    if (!f)
        return;
    f->rotationDegrees = motionPoint(rotation_.values());
    if (f->specifyCentre)
        f->centre = motionPoint(centre_.values());
}

void QxRotateFiguresDlg::showFormValues() {
    QxRotateFiguresForm* f = form();
    if (!f)
        return;
    rotation_.show(motionArray(f->rotationDegrees));
    centre_.show(motionArray(f->centre));
    showCentreState(centre_, figuresCentre_);
}

// ---- QxMoveByTwoPointsDlg (241) ----

QxMoveByTwoPointsDlg::QxMoveByTwoPointsDlg(QxMoveByTwoPointsForm& form, QWidget* parent)
    : QxPickedMotionDlg(QStringLiteral("図形の移動（2点で指定）"), form, parent),
      reference_(this, QStringLiteral("基準点"), QxMoveByTwoPointsForm::referenceIds, 1670),
      second_(this, QString(), QxMoveByTwoPointsForm::secondIds, 1673) {
    // The group is made without a title, since its title depends on the display mode and is set in
    // showFormValues().
    second_.group->setObjectName(QString::number(QxMoveByTwoPointsForm::secondGroupId));
    destination_ = new QRadioButton(QStringLiteral("移動先を表示"), this);
    destination_->setObjectName(QString::number(QxMoveByTwoPointsForm::destinationRadioId));
    amount_ = new QRadioButton(QStringLiteral("移動量を表示"), this);
    amount_->setObjectName(QString::number(QxMoveByTwoPointsForm::amountRadioId));
    // The second point is read while the form still has the old mode, so the typed numbers are
    // stored under the meaning they were typed with. Then the mode changes and the fields, title
    // and radio buttons are shown anew.
    const auto choose = [this](int mode) {
        if (!form_)
            return;
        readFields();
        form_->setDisplayMode(mode);
        showFormValues();
    };
    connect(destination_, &QRadioButton::clicked, this,
            [choose] { choose(QxMoveByTwoPointsForm::Destination); });
    connect(amount_, &QRadioButton::clicked, this,
            [choose] { choose(QxMoveByTwoPointsForm::Amount); });
    align_ = new QCheckBox(QStringLiteral("法線方向を合わせる"), this);
    align_->setObjectName(QString::number(QxMoveByTwoPointsForm::alignNormalsId));
    // toggled is also sent when showFormValues() sets the box, but then it writes back the value
    // just taken from the form, so nothing changes.
    connect(align_, &QCheckBox::toggled, this, [this](bool on) {
        if (form_)
            form_->alignNormals = on;
    });
    motionReadOnEdit(reference_, this, [this] { readFields(); });
    motionReadOnEdit(second_, this, [this] { readFields(); });
    // Tells the form the id of the field that has the focus; both groups share this one callback.
    const auto focused = [this](int id) {
        if (form_)
            form_->fieldFocused(id);
    };
    watchFieldFocus(this, reference_, focused);
    watchFieldFocus(this, second_, focused);

    auto* content = new QVBoxLayout;
    auto* radios = new QHBoxLayout;
    radios->addWidget(destination_);
    radios->addWidget(amount_);
    content->addLayout(radios);
    content->addWidget(reference_.group);
    content->addWidget(second_.group);
    content->addWidget(align_);
    addOkCancel(content);
    colorAxisLabels(this);
    // Comes last, as it uses the controls made above and gives the second group its first title.
    showFormValues();
}

void QxMoveByTwoPointsDlg::readFields() {
    if (!form_)
        return;
    form_->reference = motionPoint(reference_.values());
    form_->second = motionPoint(second_.values());
}

void QxMoveByTwoPointsDlg::showFormValues() {
    if (!form_)
        return;
    // Qt does not let the checked button of an exclusive pair be unchecked directly. Going from
    // Destination to Amount, the first call has no effect and the second checks amount_, which
    // unchecks destination_.
    destination_->setChecked(form_->displayMode == QxMoveByTwoPointsForm::Destination);
    amount_->setChecked(form_->displayMode == QxMoveByTwoPointsForm::Amount);
    second_.group->setTitle(QString::fromStdU16String(form_->secondGroupTitle()));
    reference_.show(motionArray(form_->reference));
    second_.show(motionArray(form_->second));
    align_->setChecked(form_->alignNormals);
}

// ---- QxRotateByThreePointsDlg (406) ----

QxRotateByThreePointsDlg::QxRotateByThreePointsDlg(QxRotateByThreePointsForm& form,
                                                   QWidget* parent)
    : QxPickedMotionDlg(QStringLiteral("図形の回転（3点で指定）"), form, parent),
      centre_(this, QStringLiteral("回転中心"), QxRotateByThreePointsForm::centreIds, 1670),
      axis_(this, QStringLiteral("回転軸"), QxRotateByThreePointsForm::axisIds, 1673) {
    // The angle is a single edit outside the coordinate groups, so its id, number kind and edit
    // signal are set up here by hand.
    angle_ = new Qx3DViewInputEdit(this);
    angle_->setObjectName(QString::number(QxRotateByThreePointsForm::angleId));
    angle_->valueKind = QxInputEdit::Real;
    connect(angle_, &QLineEdit::textEdited, this, [this] { readFields(); });
    motionReadOnEdit(centre_, this, [this] { readFields(); });
    motionReadOnEdit(axis_, this, [this] { readFields(); });
    auto* content = new QVBoxLayout;
    content->addWidget(centre_.group);
    content->addWidget(axis_.group);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(QStringLiteral("角度："), this));
    angleRow->addWidget(angle_);
    content->addLayout(angleRow);
    addOkCancel(content);
    colorAxisLabels(this);
    showFormValues();
}

// Typing in any field reads the centre, the axis and the angle together, so the form holds a
// complete set by the time OK is pressed.
void QxRotateByThreePointsDlg::readFields() {
    if (!form_)
        return;
    form_->centre = motionPoint(centre_.values());
    form_->axis = motionPoint(axis_.values());
    form_->angle = parseLeadingReal(angle_->text().toStdU16String());
}

void QxRotateByThreePointsDlg::showFormValues() {
    if (!form_)
        return;
    centre_.show(motionArray(form_->centre));
    axis_.show(motionArray(form_->axis));
    // setText() does not send textEdited, so the formatted angle is not parsed back into the form
    // here.
    angle_->setText(QString::fromStdU16String(formatReal(form_->angle, 9)));
}

// ---- Makers ----

std::unique_ptr<QxOptionWindow> openMoveFiguresDlg(QxMoveFiguresForm& form, QWidget* parent) {
    // The caller owns the returned window, while the form is passed by reference and stays the
    // caller's. The other makers below differ just in the types of window and form.
    return showAtFormPlace<QxMoveFiguresDlg>(form, parent);
}

std::unique_ptr<QxOptionWindow> openRotateFiguresDlg(QxRotateFiguresForm& form, QWidget* parent) {
    return showAtFormPlace<QxRotateFiguresDlg>(form, parent);
}

std::unique_ptr<QxOptionWindow> openMoveByTwoPointsDlg(QxMoveByTwoPointsForm& form,
                                                       QWidget* parent) {
    return showAtFormPlace<QxMoveByTwoPointsDlg>(form, parent);
}

std::unique_ptr<QxOptionWindow> openRotateByThreePointsDlg(QxRotateByThreePointsForm& form,
                                                           QWidget* parent) {
    return showAtFormPlace<QxRotateByThreePointsDlg>(form, parent);
}
