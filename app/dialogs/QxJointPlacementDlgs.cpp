/*
 * Gives the three joint placement forms their windows. Text typed into a coordinate group goes to
 * the form as soon as the whole group is readable, while OK and apply read strictly, with a
 * message, before they press the form's own buttons. The dialogs do not finish themselves: accept
 * and reject only pass the event to the form. The install function registers the window makers and
 * then the operations that lead to them, and the remove function starts from the operations.
 */
#include "app/dialogs/QxJointPlacementDlgs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "operations/QxJointPlacementForms.h"
#include "operations/QxJointPlacementStart.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace {

// Parent for windows opened later; the makers capture nothing and read it at that time.
QWidget* jointPlacementParent = nullptr;

// The three fields as numbers; false at the first field that is not one,
// which then takes the focus when `pointOut` says so.
bool readPlacementFields(const QxCoordinateFields& fields, QxPlacementFloats& out,
                         bool pointOut = true) {
    // Collected in a local first, so a failure at the second or third field leaves out untouched.
    QxPlacementFloats values{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // The C locale keeps the decimal point a dot whatever the user's system settings are.
        // Empty text is not a number either and fails here.
        const double v = QLocale::c().toDouble(fields.edits[i]->text().trimmed(), &ok);
        if (!ok) {
            if (!pointOut)
                return false;
            fields.edits[i]->setFocus(Qt::OtherFocusReason);
            fields.edits[i]->selectAll();
            return false;
        }
        values[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    out = values;
    return true;
}

// Every valid edit reaches the form at once, so the operation's end uses
// the values read last. `target` is null once the window lost its form.
void readPlacementOnEdit(const QxCoordinateFields& fields, QObject* owner,
                         const std::function<QxPlacementFloats*()>& target) {
    // A group is taken whole or not at all: with "1", "-", "3" in the fields, the form keeps its
    // previous three values until the middle one becomes a number. No focus is moved, because
    // half-typed text is normal here.
    for (Qx3DViewInputEdit* edit : fields.edits) {
        // textEdited reports typing but not setText, so values put in by code are not read back.
        // The lambda keeps a reference to fields, which therefore must live as long as the
        // connection; the callers pass members of the dialog that is also the owner.
        QObject::connect(edit, &QLineEdit::textEdited, owner, [target, &fields] {
            if (QxPlacementFloats* values = target())
                readPlacementFields(fields, *values, false);
        });
    }
}

// Pairs a group with the form value it feeds. Both are references, so a pair is meant to live only
// for the call it is written in.
struct JointPlacementRead {
    const QxCoordinateFields& fields;
    QxPlacementFloats& target;
};

// Every group's fields, or none: at the first field that is not a number the
// message is shown over `dialog` and the targets keep their values.
bool readPlacementsOrTell(QWidget* dialog, std::initializer_list<JointPlacementRead> reads) {
    // Two passes make the read all or nothing. If the position is valid but the direction is not,
    // the first pass stops before any target of this call has been written.
    std::vector<QxPlacementFloats> values(reads.size());
    size_t k = 0;
    for (const JointPlacementRead& read : reads) {
        if (!readPlacementFields(read.fields, values[k++])) {
            showDialogMessage(dialog, numberMessage());
            return false;
        }
    }
    // Reached only when every group was readable, so the values are now handed out in the order in
    // which they were read.
    k = 0;
    for (const JointPlacementRead& read : reads)
        read.target = values[k++];
    return true;
}

QVBoxLayout* placementButtonColumn(std::initializer_list<QPushButton*> buttons) {
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    // The stretch takes the spare height and keeps the buttons together at the top.
    column->addStretch(1);
    return column;
}

} // namespace

// ---- 441 ----

QxSetJointAxisDlg::QxSetJointAxisDlg(QxSetJointAxisForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("関節の位置"), form, parent),
      position_(this, QStringLiteral("位置"), QxSetJointAxisForm::positionIds, 1670),
      direction_(this, QStringLiteral("方向"), QxSetJointAxisForm::directionIds, 1673) {
    setObjectName(QStringLiteral("441"));
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    QPushButton* cancel = makeCancelButton(QStringLiteral("ｷｬﾝｾﾙ"));
    // The target is looked up at each edit instead of being stored as a pointer, because form_ can
    // become null while the window still exists.
    readPlacementOnEdit(position_, this, [this] { return form_ ? &form_->position : nullptr; });
    readPlacementOnEdit(direction_, this, [this] { return form_ ? &form_->direction : nullptr; });
    auto* fields = new QVBoxLayout;
    fields->addWidget(position_.group);
    fields->addWidget(direction_.group);
    auto* top = new QHBoxLayout(this);
    top->addLayout(fields, 1);
    top->addLayout(placementButtonColumn({ok, cancel}));
    colorAxisLabels(this);
    // Comes last, when the fields exist, and fills them with the form's starting values.
    showFormValues();
}

// Position is checked before direction, so with errors in both the focus goes to the position
// field.
bool QxSetJointAxisDlg::readFields() {
    return form_ != nullptr && readPlacementsOrTell(this, {{position_, form_->position},
                                                           {direction_, form_->direction}});
}

// The form's OK is pressed only after a complete read; otherwise the window stays open with the
// faulty field selected.
void QxSetJointAxisDlg::accept() {
    if (form_ && readFields())
        form_->pressOk();
}

// Cancel does not read the fields. Values that were valid while typing are already in the form, so
// what becomes of them is for pressCancel to settle.
void QxSetJointAxisDlg::reject() {
    if (form_)
        form_->pressCancel();
}

void QxSetJointAxisDlg::showFormValues() {
    if (!form_)
        return;
    position_.show(form_->position);
    direction_.show(form_->direction);
}

// ---- 703 ----

QxSetFreeMoveRotateJointParamDlg::QxSetFreeMoveRotateJointParamDlg(
    QxSetFreeMoveRotateJointParamForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("自由移動回転関節の位置"), form, parent),
      position_(this, QStringLiteral("位置"), QxSetFreeMoveRotateJointParamForm::positionIds,
                1670) {
    setObjectName(QStringLiteral("703"));
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    QPushButton* cancel = makeCancelButton(QStringLiteral("キャンセル"));
    QPushButton* applyButton =
        makeButton(QStringLiteral("適用"), QxSetFreeMoveRotateJointParamForm::applyId);
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    readPlacementOnEdit(position_, this, [this] { return form_ ? &form_->position : nullptr; });
    auto* top = new QHBoxLayout(this);
    top->addWidget(position_.group, 1);
    top->addLayout(placementButtonColumn({ok, cancel, applyButton}));
    colorAxisLabels(this);
    showFormValues();
}

bool QxSetFreeMoveRotateJointParamDlg::readFields() {
    return form_ != nullptr && readPlacementsOrTell(this, {{position_, form_->position}});
}

// Takes the same strict read as accept, but calls the form's apply in place of its OK.
void QxSetFreeMoveRotateJointParamDlg::apply() {
    if (form_ && readFields())
        form_->apply();
}

void QxSetFreeMoveRotateJointParamDlg::accept() {
    if (form_ && readFields())
        form_->pressOk();
}

void QxSetFreeMoveRotateJointParamDlg::reject() {
    if (form_)
        form_->pressCancel();
}

void QxSetFreeMoveRotateJointParamDlg::showFormValues() {
    if (form_)
        position_.show(form_->position);
}

// ---- 473 ----

QxSetMovePathJointParamDlg::QxSetMovePathJointParamDlg(QxSetMovePathJointParamForm& form,
                                                       QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("曲線の選択"), form, parent) {
    setObjectName(QStringLiteral("473"));
    // Kept as a member because showFormValues switches it later; it has to exist before the call
    // at the end of this constructor.
    ok_ = makeOkButton();
    ok_->setDefault(true);
    QPushButton* cancel = makeCancelButton(QStringLiteral("キャンセル"));
    auto* text = new QLabel(QStringLiteral("移動経路の元となる\n曲線を選択して下さい。"), this);
    auto* top = new QHBoxLayout(this);
    top->addWidget(text, 1);
    top->addLayout(placementButtonColumn({ok_, cancel}));
    showFormValues();
}

// okEnabled is tested here too, so an accept that does not come from the button cannot press OK
// while the form disallows it.
void QxSetMovePathJointParamDlg::accept() {
    if (form_ && form_->okEnabled)
        form_->pressOk();
}

void QxSetMovePathJointParamDlg::reject() {
    if (form_)
        form_->pressCancel();
}

// The event is ignored so that Qt does not close the window by itself. QDialog's own handler would
// go through reject and thus pressCancel; this override reports the close box to the form as a
// separate event.
void QxSetMovePathJointParamDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (form_)
        form_->closeWindow();
}

void QxSetMovePathJointParamDlg::showFormValues() {
    if (form_)
        ok_->setEnabled(form_->okEnabled);
}

// ---- Installation ----

void installJointPlacementWindows(QWidget* dialogParent) {
    // Set before the makers are registered, since they read it.
    jointPlacementParent = dialogParent;
    installOptionWindow<QxSetJointAxisForm>([](QxSetJointAxisForm& form) {
        return showOptionDialog(new QxSetJointAxisDlg(form, jointPlacementParent),
                                {form.windowPlace.x, form.windowPlace.y});
    });
    installOptionWindow<QxSetFreeMoveRotateJointParamForm>(
        [](QxSetFreeMoveRotateJointParamForm& form) {
            return showOptionDialog(
                new QxSetFreeMoveRotateJointParamDlg(form, jointPlacementParent),
                {form.windowPlace.x, form.windowPlace.y});
        });
    installOptionWindow<QxSetMovePathJointParamForm>([](QxSetMovePathJointParamForm& form) {
        return showOptionDialog(new QxSetMovePathJointParamDlg(form, jointPlacementParent),
                                {form.windowPlace.x, form.windowPlace.y});
    });
    // Last, so that the windows are already registered when the operations become available.
    installJointPlacementOperations();
}

void removeJointPlacementWindows() {
    // The reverse of the install order: the operations go first, then the makers, and the parent
    // last, when no maker can read it.
    removeJointPlacementOperations();
    installOptionWindow<QxSetJointAxisForm>(nullptr);
    installOptionWindow<QxSetFreeMoveRotateJointParamForm>(nullptr);
    installOptionWindow<QxSetMovePathJointParamForm>(nullptr);
    jointPlacementParent = nullptr;
}
