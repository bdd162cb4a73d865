#include "app/dialogs/QxMotionOperationDialogs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxDialogMessage.h"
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
    for (auto* edit : fields.edits)
        QObject::connect(edit, &QLineEdit::textEdited, owner, [read] { read(); });
}

// The rotation groups label their fields "Ｘ軸：", "Ｙ軸：", "Ｚ軸：".
void motionAxisLabels(QGroupBox* group, int firstLabelId) {
    const QString texts[3] = {QStringLiteral("Ｘ軸："), QStringLiteral("Ｙ軸："),
                              QStringLiteral("Ｚ軸：")};
    for (int i = 0; i < 3; ++i)
        if (auto* label = group->findChild<QLabel*>(QString::number(firstLabelId + i)))
            label->setText(texts[i]);
}

void motionSetReadOnly(const QxCoordinateFields& fields, bool readOnly) {
    for (auto* edit : fields.edits)
        edit->setReadOnly(readOnly);
}

Qx3DPoint motionPoint(const std::array<double, 3>& v) { return {v[0], v[1], v[2]}; }

std::array<double, 3> motionArray(const Qx3DPoint& p) { return {p.x, p.y, p.z}; }

// A group with the fields and a button beside them.
QWidget* motionGroupWithButton(QWidget* parent, QGroupBox* group, QPushButton* button) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(group, 1);
    if (button != nullptr)
        row->addWidget(button, 0, Qt::AlignBottom);
    return box;
}

} // namespace

// ---- QxMoveFiguresDlg (736) ----

QxMoveFiguresDlg::QxMoveFiguresDlg(QxMoveFiguresForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("図形の移動"), parent), form_(&form),
      move_(this, QStringLiteral("移動"), QxMoveFiguresForm::moveIds, 1670),
      rotation_(this, QStringLiteral("回転(度）"), QxMoveFiguresForm::rotationIds, 1673),
      centre_(this, QStringLiteral("回転中心"), QxMoveFiguresForm::centreIds, 1676) {
    motionAxisLabels(rotation_.group, 1673);
    toggle_ = new QxIconToggleButton(this);
    toggle_->setObjectName(QString::number(QxMoveFiguresForm::collapseId));
    toggle_->setText(QStringLiteral(">>"));
    connect(toggle_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        form_->compact = !form_->compact;
        showCollapsed();
    });
    QPushButton* close = makeButton(QStringLiteral("閉じる"), 2);
    connect(close, &QPushButton::clicked, this, [this] { reject(); });

    QPushButton* zeroMove = makeButton(QStringLiteral("0"), QxMoveFiguresForm::zeroMoveId);
    connect(zeroMove, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        readFields();
        form_->zeroMove();
    });
    QPushButton* zeroRotation =
        makeButton(QStringLiteral("0"), QxMoveFiguresForm::zeroRotationId);
    connect(zeroRotation, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        readFields();
        form_->zeroRotation();
    });
    apply_ = makeButton(QStringLiteral("適用"), QxMoveFiguresForm::applyId);
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        readFields();
        form_->apply();
    });
    initialPosition_ =
        makeButton(QStringLiteral("初期位置"), QxMoveFiguresForm::initialPositionId);
    connect(initialPosition_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        readFields();
        form_->initialPosition();
        showFormValues();
    });
    specify_ = new QCheckBox(QStringLiteral("指定"), this);
    specify_->setObjectName(QString::number(QxMoveFiguresForm::specifyCentreId));
    connect(specify_, &QCheckBox::clicked, this, [this](bool on) {
        if (!form_)
            return;
        readFields();
        form_->setSpecifyCentre(on);
        showFormValues();
    });
    rightDrag_ = new QCheckBox(QStringLiteral("右ドラッグで回転"), this);
    rightDrag_->setObjectName(QString::number(QxMoveFiguresForm::rightDragId));
    connect(rightDrag_, &QCheckBox::clicked, this, [this](bool on) {
        if (!form_)
            return;
        readFields();
        form_->setRightDragRotates(on);
    });
    motionReadOnEdit(move_, this, [this] { readFields(); });
    motionReadOnEdit(rotation_, this, [this] { readFields(); });
    motionReadOnEdit(centre_, this, [this] { readFields(); });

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
    auto* content = new QVBoxLayout(this);
    content->addLayout(top);
    content->addWidget(lower_);
    colorAxisLabels(this);
    showFormValues();
    showCollapsed();
}

void QxMoveFiguresDlg::readFields() {
    if (!form_)
        return;
    form_->move = motionPoint(move_.values());
    form_->rotationDegrees = rotation_.floatValues();
    if (form_->specifyCentre)
        form_->centre = centre_.floatValues();
}

void QxMoveFiguresDlg::showFormValues() {
    if (!form_)
        return;
    move_.show(motionArray(form_->move));
    rotation_.show(form_->rotationDegrees);
    centre_.show(form_->centre);
    specify_->setChecked(form_->specifyCentre);
    rightDrag_->setChecked(form_->rightDragRotates);
    motionSetReadOnly(centre_, !form_->specifyCentre);
    initialPosition_->setEnabled(form_->specifyCentre);
    apply_->setEnabled(form_->applyEnabled());
}

void QxMoveFiguresDlg::showCollapsed() {
    if (form_)
        collapseLowerParts(form_->compact, toggle_, {lower_});
}

void QxMoveFiguresDlg::accept() {
    if (!form_)
        return;
    readFields();
    form_->pressClose();
}

void QxMoveFiguresDlg::reject() { accept(); }

// ---- QxRotateFiguresDlg (737) ----

QxRotateFiguresDlg::QxRotateFiguresDlg(QxRotateFiguresForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("図形の回転"), parent), form_(&form),
      rotation_(this, QStringLiteral("回転(度）"), QxRotateFiguresForm::rotationIds, 1670),
      centre_(this, QStringLiteral("回転中心"), QxRotateFiguresForm::centreIds, 1673) {
    motionAxisLabels(rotation_.group, 1670);
    toggle_ = new QxIconToggleButton(this);
    toggle_->setObjectName(QString::number(QxRotateFiguresForm::collapseId));
    toggle_->setText(QStringLiteral(">>"));
    connect(toggle_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        form_->compact = !form_->compact;
        showCollapsed();
    });
    QPushButton* zero = makeButton(QStringLiteral("0"), QxRotateFiguresForm::zeroId);
    connect(zero, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        readFields();
        form_->zero();
    });
    apply_ = makeButton(QStringLiteral("適用"), QxRotateFiguresForm::applyId);
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        readFields();
        form_->apply();
    });
    QPushButton* close = makeButton(QStringLiteral("閉じる"), 2);
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    specify_ = new QCheckBox(QStringLiteral("指定"), this);
    specify_->setObjectName(QString::number(QxRotateFiguresForm::specifyCentreId));
    connect(specify_, &QCheckBox::clicked, this, [this](bool on) {
        if (!form_)
            return;
        readFields();
        form_->setSpecifyCentre(on);
        showFormValues();
    });
    figuresCentre_ = makeButton(QStringLiteral("図形中心"), QxRotateFiguresForm::figuresCentreId);
    connect(figuresCentre_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        readFields();
        form_->useFiguresCentre();
        showFormValues();
    });
    motionReadOnEdit(rotation_, this, [this] { readFields(); });
    motionReadOnEdit(centre_, this, [this] { readFields(); });

    auto* top = new QHBoxLayout;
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
    auto* content = new QVBoxLayout(this);
    content->addLayout(top);
    content->addWidget(lower_);
    colorAxisLabels(this);
    showFormValues();
    showCollapsed();
}

void QxRotateFiguresDlg::readFields() {
    if (!form_)
        return;
    form_->rotationDegrees = motionPoint(rotation_.values());
    if (form_->specifyCentre)
        form_->centre = motionPoint(centre_.values());
}

void QxRotateFiguresDlg::showFormValues() {
    if (!form_)
        return;
    rotation_.show(motionArray(form_->rotationDegrees));
    centre_.show(motionArray(form_->centre));
    specify_->setChecked(form_->specifyCentre);
    motionSetReadOnly(centre_, !form_->specifyCentre);
    figuresCentre_->setEnabled(form_->specifyCentre);
    apply_->setEnabled(form_->applyEnabled());
}

void QxRotateFiguresDlg::showCollapsed() {
    if (form_)
        collapseLowerParts(form_->compact, toggle_, {lower_});
}

void QxRotateFiguresDlg::accept() {
    if (!form_)
        return;
    readFields();
    form_->pressClose();
}

void QxRotateFiguresDlg::reject() { accept(); }

// ---- QxMoveByTwoPointsDlg (241) ----

QxMoveByTwoPointsDlg::QxMoveByTwoPointsDlg(QxMoveByTwoPointsForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("図形の移動（2点で指定）"), parent), form_(&form),
      reference_(this, QStringLiteral("基準点"), QxMoveByTwoPointsForm::referenceIds, 1670),
      second_(this, QString(), QxMoveByTwoPointsForm::secondIds, 1673) {
    second_.group->setObjectName(QString::number(QxMoveByTwoPointsForm::secondGroupId));
    destination_ = new QRadioButton(QStringLiteral("移動先を表示"), this);
    destination_->setObjectName(QString::number(QxMoveByTwoPointsForm::destinationRadioId));
    amount_ = new QRadioButton(QStringLiteral("移動量を表示"), this);
    amount_->setObjectName(QString::number(QxMoveByTwoPointsForm::amountRadioId));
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
    connect(align_, &QCheckBox::toggled, this, [this](bool on) {
        if (form_)
            form_->alignNormals = on;
    });
    motionReadOnEdit(reference_, this, [this] { readFields(); });
    motionReadOnEdit(second_, this, [this] { readFields(); });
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
    destination_->setChecked(form_->displayMode == QxMoveByTwoPointsForm::Destination);
    amount_->setChecked(form_->displayMode == QxMoveByTwoPointsForm::Amount);
    second_.group->setTitle(QString::fromStdU16String(form_->secondGroupTitle()));
    reference_.show(motionArray(form_->reference));
    second_.show(motionArray(form_->second));
    align_->setChecked(form_->alignNormals);
}

void QxMoveByTwoPointsDlg::accept() {
    if (!form_)
        return;
    readFields();
    const std::u16string refusal = form_->pressOk();
    if (!refusal.empty())
        showDialogMessage(this, QString::fromStdU16String(refusal));
}

void QxMoveByTwoPointsDlg::reject() {
    if (form_)
        form_->pressCancel();
}

// ---- QxRotateByThreePointsDlg (406) ----

QxRotateByThreePointsDlg::QxRotateByThreePointsDlg(QxRotateByThreePointsForm& form,
                                                   QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("図形の回転（3点で指定）"), parent), form_(&form),
      centre_(this, QStringLiteral("回転中心"), QxRotateByThreePointsForm::centreIds, 1670),
      axis_(this, QStringLiteral("回転軸"), QxRotateByThreePointsForm::axisIds, 1673) {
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
    angle_->setText(QString::fromStdU16String(formatReal(form_->angle, 9)));
}

void QxRotateByThreePointsDlg::accept() {
    if (!form_)
        return;
    readFields();
    const std::u16string refusal = form_->pressOk();
    if (!refusal.empty())
        showDialogMessage(this, QString::fromStdU16String(refusal));
}

void QxRotateByThreePointsDlg::reject() {
    if (form_)
        form_->pressCancel();
}

// ---- Makers ----

std::unique_ptr<QxOptionWindow> openMoveFiguresDlg(QxMoveFiguresForm& form, QWidget* parent) {
    return showOptionDialog(new QxMoveFiguresDlg(form, parent),
                            {form.windowPlace.x, form.windowPlace.y});
}

std::unique_ptr<QxOptionWindow> openRotateFiguresDlg(QxRotateFiguresForm& form, QWidget* parent) {
    return showOptionDialog(new QxRotateFiguresDlg(form, parent),
                            {form.windowPlace.x, form.windowPlace.y});
}

std::unique_ptr<QxOptionWindow> openMoveByTwoPointsDlg(QxMoveByTwoPointsForm& form,
                                                       QWidget* parent) {
    return showOptionDialog(new QxMoveByTwoPointsDlg(form, parent),
                            {form.windowPlace.x, form.windowPlace.y});
}

std::unique_ptr<QxOptionWindow> openRotateByThreePointsDlg(QxRotateByThreePointsForm& form,
                                                           QWidget* parent) {
    return showOptionDialog(new QxRotateByThreePointsDlg(form, parent),
                            {form.windowPlace.x, form.windowPlace.y});
}
