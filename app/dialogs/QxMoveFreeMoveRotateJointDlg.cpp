/*
 * Poses a free move/rotate joint through a form object that holds the real state. Mode changes and
 * button presses go straight to the form, while the six typed numbers stay in the edits until the
 * reader installed on the form is called. showFormValues() carries data the other way, from the
 * form to the controls. detach() cuts the link in both directions; after it the handlers find a
 * null form and do nothing.
 */
#include "app/dialogs/QxMoveFreeMoveRotateJointDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "operations/QxMoveFreeMoveRotateJointForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Three edits under a titled group, labelled in the axis colours, with a
// "0" button beside them.
QGroupBox* makeFreeJointGroup(QWidget* parent, const QString& title, const int (&ids)[3],
                              const QString (&labels)[3], Qx3DViewInputEdit** edits,
                              QPushButton* zero) {
    // The caller's array is filled through edits[0] to edits[2], so the pointer passed in needs
    // room for three. Passing &edits_[3] for the rotation puts its X, Y and Z edits at 3, 4 and 5,
    // the order in which the form's numbers are read and written.
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    for (int k = 0; k < 3; ++k) {
        edits[k] = makeRealField(group, ids[k], QxInputEdit::Real);
        grid->addWidget(makeFieldLabel(group, labels[k], 0, k), k, 0);
        grid->addWidget(edits[k], k, 1);
    }
    // The button was made before this group existed, so it is moved under the group here and is
    // then owned by it.
    zero->setParent(group);
    grid->addWidget(zero, 0, 2);
    return group;
}

} // namespace

QxMoveFreeMoveRotateJointDlg::QxMoveFreeMoveRotateJointDlg(QxMoveFreeMoveRotateJointForm& form,
                                                           QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("自由移動回転関節の移動"), parent), form_(&form) {
    using Form = QxMoveFreeMoveRotateJointForm;
    setObjectName(QString::number(Form::dialogId));
    move_ = new QRadioButton(QStringLiteral("移動"), this);
    move_->setObjectName(QString::number(Form::moveModeId));
    rotate_ = new QRadioButton(QStringLiteral("回転"), this);
    rotate_->setObjectName(QString::number(Form::rotateModeId));
    QPushButton* close = makeButton(QStringLiteral("閉じる"), 2);
    toggle_ = new QxIconToggleButton(this);
    toggle_->setObjectName(QString::number(Form::collapseId));
    auto* strip = new QHBoxLayout;
    strip->addWidget(move_);
    strip->addWidget(rotate_);
    strip->addStretch(1);
    strip->addWidget(close);
    strip->addWidget(toggle_);

    lower_ = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower_);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    QPushButton* zeroMove = makeButton(QStringLiteral("0"), Form::zeroTranslationId);
    QPushButton* zeroTurn = makeButton(QStringLiteral("0"), Form::zeroRotationId);
    const QString moveLabels[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："),
                                   QStringLiteral("Ｚ：")};
    const QString turnLabels[3] = {QStringLiteral("Ｘ軸："), QStringLiteral("Ｙ軸："),
                                   QStringLiteral("Ｚ軸：")};
    lowerLayout->addWidget(makeFreeJointGroup(lower_, QStringLiteral("移動"),
                                              Form::translationIds, moveLabels, &edits_[0],
                                              zeroMove));
    lowerLayout->addWidget(makeFreeJointGroup(lower_, QStringLiteral("回転(度）"),
                                              Form::rotationIds, turnLabels, &edits_[3],
                                              zeroTurn));
    QPushButton* apply = makeButton(QStringLiteral("適用"), Form::applyId, lower_);
    lowerLayout->addWidget(apply, 0, Qt::AlignRight);

    auto* top = new QVBoxLayout(this);
    top->addLayout(strip);
    top->addWidget(lower_);

    // The form now keeps a callable that holds this dialog's address, which is why detach() has to
    // empty it again.
    form.fieldReader = [this] { return readFields(); };
    // setChecked() does not emit clicked, so showFormValues() can set the radio buttons without
    // writing the mode back to the form.
    connect(move_, &QRadioButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->mode = QxMoveFreeMoveRotateJointForm::moveMode;
    });
    connect(rotate_, &QRadioButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->mode = QxMoveFreeMoveRotateJointForm::rotateMode;
    });
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    connect(toggle_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        // The flag is flipped in the form first because showCollapsed() takes the state from
        // there.
        form_->compact = !form_->compact;
        showCollapsed();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->apply();
    });
    connect(zeroMove, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->zeroTranslation();
    });
    connect(zeroTurn, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->zeroRotation();
    });
    // Both calls come last because they use the finished controls; the radio buttons and edits are
    // dereferenced without a null check.
    showFormValues();
    showCollapsed();
}

void QxMoveFreeMoveRotateJointDlg::showCollapsed() {
    if (form_ != nullptr)
        collapseLowerParts(form_->compact, toggle_, {lower_});
}

void QxMoveFreeMoveRotateJointDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    move_->setChecked(form_->mode == QxMoveFreeMoveRotateJointForm::moveMode);
    rotate_->setChecked(form_->mode == QxMoveFreeMoveRotateJointForm::rotateMode);
    for (std::size_t i = 0; i < edits_.size(); ++i)
        showRealField(*edits_[i], form_->edits[i]);
}

bool QxMoveFreeMoveRotateJointDlg::readFields() {
    if (form_ == nullptr)
        return false;
    // The six edits are checked before the first one is stored, so a false result leaves the
    // form's numbers as they were. If only the fifth edit is unacceptable, the first four are not
    // copied either.
    for (Qx3DViewInputEdit* edit : edits_)
        if (!edit->hasAcceptableInput())
            return false;
    for (std::size_t i = 0; i < edits_.size(); ++i)
        form_->edits[i] = readRealField(*edits_[i]);
    return true;
}

void QxMoveFreeMoveRotateJointDlg::detach() {
    // The callback has to go while form_ still points to the form; in the reverse order it could
    // no longer be reached.
    if (form_ != nullptr)
        form_->fieldReader = nullptr;
    form_ = nullptr;
}

// Does not call the base accept(), so the dialog does not close itself: the request goes to the
// form's closePressed, and nothing happens when that is empty. The close button and reject() come
// through here too.
void QxMoveFreeMoveRotateJointDlg::accept() {
    if (form_ != nullptr && form_->closePressed)
        form_->closePressed();
}

std::unique_ptr<QxOptionWindow> openMoveFreeMoveRotateJointDlg(
    QxMoveFreeMoveRotateJointForm& form, QWidget* parent, const QPoint& at) {
    return showOptionDialog(new QxMoveFreeMoveRotateJointDlg(form, parent), at);
}
