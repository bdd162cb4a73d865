/*
 * Builds the window that moves control points or applies a global deformation, and ties its
 * controls to a QxMoveControlPointsForm. Controls call methods of the form; the form can pull the
 * current input through its fieldReader, which runs readControls(), and showFormValues() writes
 * values and enabled states back. The form's `animated` flag decides whether the row of animation
 * buttons exists, so it has to keep its value for the life of the window. Closing by either
 * accept() or reject() asks the form to close.
 */
#include "app/dialogs/QxMoveControlPointsDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconButton.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "operations/QxMoveControlPointsForm.h"
#include "operations/QxMoveControlPointsHandler.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using Form = QxMoveControlPointsForm;

// An icon button named after its id with a tool tip; the short text stands
// in while the program has no picture for the icon.
QPushButton* makeMoveDlgIconButton(QWidget* parent, int id, int icon, const QString& tip,
                                   const QString& text) {
    auto* button = new QxIconButton(parent);
    button->setObjectName(QString::number(id));
    // In a dialog Qt makes push buttons auto-default, so Enter could press one of these while the
    // user is typing a number. This turns that off.
    button->setAutoDefault(false);
    if (!button->setIcon(icon))
        button->setText(text);
    button->setToolTip(tip);
    return button;
}

QCheckBox* makeMoveDlgCheck(QWidget* parent, const QString& text, int id) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}

QComboBox* makeProfileList(QWidget* parent, int id) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    // The position in the list is the value stored in the form: 0 スプライン, 1 ２次曲線, 2 直線, 3 一定.
    // Reordering the items would change the meaning of radialProfile and axialProfile.
    list->addItems({QStringLiteral("スプライン"), QStringLiteral("２次曲線"), QStringLiteral("直線"),
                    QStringLiteral("一定")});
    return list;
}

} // namespace

// Makes and lays out the controls first, then connects them, and shows the form's values last,
// when every control that showFormValues() touches exists.
QxMoveControlPointsDlg::QxMoveControlPointsDlg(QxMoveControlPointsForm& form, QWidget* parent)
    : QxControlPointToolDlg(form, form.animated ? QStringLiteral("675") : QStringLiteral("207"),
                            parent) {
    auto* top = new QVBoxLayout;

    pointMove_ = new QRadioButton(QStringLiteral("点移動"), this);
    pointMove_->setObjectName(QString::number(Form::pointMoveRadio));
    deformation_ = new QRadioButton(QStringLiteral("大域変形"), this);
    deformation_->setObjectName(QString::number(Form::deformationRadio));
    // The group makes the two radio buttons exclusive, so reading one of them is enough to know
    // the mode.
    auto* radios = new QButtonGroup(this);
    radios->addButton(pointMove_);
    radios->addButton(deformation_);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(pointMove_);
    modeRow->addWidget(deformation_);
    top->addLayout(modeRow);
    moveToPoint_ = makeMoveDlgCheck(this, QStringLiteral("指定の点に移動"), Form::moveToPointBox);
    top->addWidget(moveToPoint_);

    auto* buttons = new QHBoxLayout;
    deselect_ = makeButton(QStringLiteral("選択解除"), Form::deselectButton);
    buttons->addWidget(deselect_);
    // The index matters later: 0 to 2 switch the mode and share one enabled flag, while 3 gathers
    // the points and has a flag of its own.
    modeButtons_[0] = makeMoveDlgIconButton(this, Form::scaleButton, 427, QStringLiteral("拡大/縮小"),
                                            QStringLiteral("S"));
    modeButtons_[1] = makeMoveDlgIconButton(this, Form::planeButton, 410,
                                            QStringLiteral("平面上に配列"), QStringLiteral("P"));
    modeButtons_[2] = makeMoveDlgIconButton(this, Form::lineButton, 411,
                                            QStringLiteral("直線上に配列"), QStringLiteral("L"));
    modeButtons_[3] = makeMoveDlgIconButton(this, Form::gatherButton, 412,
                                            QStringLiteral("一点に集める"), QStringLiteral("G"));
    for (QPushButton* b : modeButtons_)
        buttons->addWidget(b);
    reset_ = makeButton(QStringLiteral("0"), Form::resetButton);
    reset_->setToolTip(QStringLiteral("移動のリセット"));
    buttons->addWidget(reset_);
    buttons->addWidget(makeExpandButton());
    top->addLayout(buttons);

    // Without animation the pathButtons_ stay unmade. The connections below and showFormValues()
    // repeat this test before they use them.
    if (form.animated) {
        auto* animation = new QHBoxLayout;
        pathButtons_[0] = makeMoveDlgIconButton(
            this, Form::resetPathsButton, 677,
            QStringLiteral("選択された制御点の、制御点アニメーション位置のリセット"), QStringLiteral("R"));
        pathButtons_[1] = makeMoveDlgIconButton(
            this, Form::deletePathsButton, 502,
            QStringLiteral("選択された制御点の、制御点アニメーションの削除"), QStringLiteral("D"));
        pathButtons_[2] = makeMoveDlgIconButton(
            this, Form::writeFileButton, 688,
            QStringLiteral("現在の制御点アニメーション位置の書き出し"), QStringLiteral("W"));
        pathButtons_[3] = makeMoveDlgIconButton(this, Form::readFileButton, 689,
                                                QStringLiteral("制御点アニメーション位置の読み込み"),
                                                QStringLiteral("O"));
        for (QPushButton* b : pathButtons_)
            animation->addWidget(b);
        top->addLayout(animation);
    }

    // The group has no title here because showFormValues() takes it from the form, where it can
    // change.
    moveGroup_ = new QGroupBox(this);
    moveGroup_->setObjectName(QStringLiteral("1487"));
    auto* grid = new QGridLayout(moveGroup_);
    const char* const names[3] = {"Ｘ：", "Ｙ：", "Ｚ："};
    const int ids[3] = {Form::xField, Form::yField, Form::zField};
    // Row, label id and value index all follow the axis: X is row 0 with label 1670, Z is row 2
    // with label 1672. The check box and "適用" then take rows 3 and 4.
    for (int axis = 0; axis < 3; ++axis) {
        values_[std::size_t(axis)] = makeRealField(moveGroup_, ids[axis], QxInputEdit::Real);
        grid->addWidget(makeFieldLabel(moveGroup_, QString::fromUtf8(names[axis]), 1670 + axis), axis, 0);
        grid->addWidget(values_[std::size_t(axis)], axis, 1);
    }
    showCoordinates_ = makeMoveDlgCheck(moveGroup_, QStringLiteral("座標表示"), Form::showCoordinatesBox);
    grid->addWidget(showCoordinates_, 3, 0, 1, 2);
    apply_ = makeButton(QStringLiteral("適用"), Form::applyButton, moveGroup_);
    grid->addWidget(apply_, 4, 1);
    top->addWidget(moveGroup_);
    hideGuide_ = makeMoveDlgCheck(this, QStringLiteral("方向ガイドの非表示"), Form::hideGuideBox);
    top->addWidget(hideGuide_);

    // Kept as a separate group below `top` because showCollapseAndVisibility() receives it as the
    // part to hide or show.
    deformationGroup_ = new QGroupBox(QStringLiteral("大域変形の設定"), this);
    auto* lower = new QGridLayout(deformationGroup_);
    range_ = makeMoveDlgCheck(deformationGroup_, QStringLiteral("範囲の指定"), Form::rangeBox);
    lower->addWidget(range_, 0, 0, 1, 2);
    radial_ = makeProfileList(deformationGroup_, Form::radialList);
    lower->addWidget(makeFieldLabel(deformationGroup_, QStringLiteral("半径方向の移動："), 1897), 1, 0);
    lower->addWidget(radial_, 1, 1);
    axial_ = makeProfileList(deformationGroup_, Form::axialList);
    lower->addWidget(makeFieldLabel(deformationGroup_, QStringLiteral("軸方向の移動："), 1899), 2, 0);
    lower->addWidget(axial_, 2, 1);
    // Radius and axis length use the non-negative kind of field, whereas the X, Y and Z values
    // above may be negative.
    radius_ = makeRealField(deformationGroup_, Form::radiusField, QxInputEdit::NonNegativeReal);
    lower->addWidget(makeFieldLabel(deformationGroup_, QStringLiteral("円柱の半径："), 1318), 3, 0);
    lower->addWidget(radius_, 3, 1);
    axisLength_ = makeRealField(deformationGroup_, Form::axisLengthField, QxInputEdit::NonNegativeReal);
    lower->addWidget(makeFieldLabel(deformationGroup_, QStringLiteral("軸の長さ："), 1319), 4, 0);
    lower->addWidget(axisLength_, 4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(deformationGroup_);

    // Lets the form fetch the current input when it needs it, instead of having each keystroke
    // sent to it. The lambda holds `this`, so it is valid just as long as this window exists.
    form.fieldReader = [this] { return readControls(); };
    connectToForm<Form>(pointMove_, &Form::choosePointMove);
    connectToForm<Form>(deformation_, &Form::chooseGlobalDeformation);
    connectToForm<Form>(moveToPoint_, &Form::toggleMoveToPoint);
    connectToForm<Form>(deselect_, &Form::deselect);
    connectToForm<Form>(modeButtons_[0], &Form::switchToScale);
    connectToForm<Form>(modeButtons_[1], &Form::switchToPlane);
    connectToForm<Form>(modeButtons_[2], &Form::switchToLine);
    connectToForm<Form>(modeButtons_[3], &Form::gather);
    connectToForm<Form>(reset_, &Form::resetMove);
    connectToForm<Form>(showCoordinates_, &Form::toggleShowCoordinates);
    connectToForm<Form>(apply_, &Form::apply);
    connectToForm<Form>(hideGuide_, &Form::toggleHideGuide);
    connectToForm<Form>(range_, &Form::toggleRangeSpecification);
    // activated is sent when the user picks an item and not by setCurrentIndex(), so showing the
    // form's values does not report a change of profile.
    connect(radial_, &QComboBox::activated, this, [this] { onForm<Form>(&Form::profilesChanged); });
    connect(axial_, &QComboBox::activated, this, [this] { onForm<Form>(&Form::profilesChanged); });

    if (form.animated) {
        connectToForm<Form>(pathButtons_[0], &Form::resetAnimationPositions);
        connectToForm<Form>(pathButtons_[1], &Form::deletePaths);
        // The file buttons are always enabled: the file dialogs come
        // through the document's prompts.
        connectToForm<Form>(pathButtons_[2], &Form::writeAnimationFile);
        connectToForm<Form>(pathButtons_[3], &Form::readAnimationFile);
    }

    colorAxisLabels(this);
    showFormValues();
}

QxMoveControlPointsForm* QxMoveControlPointsDlg::moveForm() const {
    // form_ has the base type; the constructor takes a QxMoveControlPointsForm, so the cast fits.
    // Callers test form_ for null first.
    return static_cast<QxMoveControlPointsForm*>(form_);
}

// Copies all controls into the form, including disabled ones, and returns true. Once the window
// has no form it returns false and changes nothing.
bool QxMoveControlPointsDlg::readControls() {
    if (form_ == nullptr)
        return false;
    Form& f = *moveForm();
    // The mode is stored as a number: 1 for "大域変形", 0 for "点移動". showFormValues() compares with
    // the same 1.
    f.deformationMode = deformation_->isChecked() ? 1 : 0;
    f.moveToPoint = moveToPoint_->isChecked();
    f.showCoordinates = showCoordinates_->isChecked();
    f.hideGuide = hideGuide_->isChecked();
    f.rangeSpecification = range_->isChecked();
    f.radialProfile = radial_->currentIndex();
    f.axialProfile = axial_->currentIndex();
    f.radius = readRealField(*radius_);
    f.axisLength = readRealField(*axisLength_);
    // Indexes 0, 1 and 2 are X, Y and Z, in the order the constructor made the fields.
    for (int k = 0; k < 3; ++k)
        f.values[k] = readRealField(*values_[std::size_t(k)]);
    return true;
}

// The reverse of readControls(), plus the enabled states, which the form or the mode decides.
void QxMoveControlPointsDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    const Form& f = *moveForm();
    // Blocks the signals of the radio buttons and lists until the function ends, so that setting
    // them here does not look like a choice by the user. Just the button of the current mode is
    // checked; the exclusive group clears the other.
    const QSignalBlocker b1(pointMove_), b2(deformation_), b3(radial_), b4(axial_);
    (f.deformationMode == 1 ? deformation_ : pointMove_)->setChecked(true);
    moveToPoint_->setChecked(f.moveToPoint);
    showCoordinates_->setChecked(f.showCoordinates);
    hideGuide_->setChecked(f.hideGuide);
    range_->setChecked(f.rangeSpecification);
    radial_->setCurrentIndex(f.radialProfile);
    axial_->setCurrentIndex(f.axialProfile);
    showRealField(*radius_, f.radius);
    showRealField(*axisLength_, f.axisLength);
    for (int k = 0; k < 3; ++k) {
        showRealField(*values_[std::size_t(k)], f.values[k]);
        values_[std::size_t(k)]->setEnabled(f.moveFieldsEnabled);
    }
    // "適用" follows the same flag as the three fields, so it cannot be pressed while they are
    // closed to input.
    apply_->setEnabled(f.moveFieldsEnabled);
    moveGroup_->setTitle(QString::fromStdU16String(f.groupTitle()));
    deselect_->setEnabled(f.deselectEnabled);
    // Covers the three mode buttons; the fourth button, "一点に集める", depends on gatherEnabled.
    for (int k = 0; k < 3; ++k)
        modeButtons_[std::size_t(k)]->setEnabled(f.modeButtonsEnabled);
    modeButtons_[3]->setEnabled(f.gatherEnabled);
    reset_->setEnabled(f.resetEnabled);
    // The buttons exist just for an animated form, so this test also guards against null pointers.
    // Resetting and deleting paths share one flag.
    if (f.animated) {
        pathButtons_[0]->setEnabled(f.pathButtonsEnabled);
        pathButtons_[1]->setEnabled(f.pathButtonsEnabled);
    }
    // The deformation settings keep showing their values in point-move mode but can be edited just
    // in global deformation.
    const bool global = f.deformationMode == 1;
    range_->setEnabled(global);
    radial_->setEnabled(global);
    axial_->setEnabled(global);
    radius_->setEnabled(global);
    axisLength_->setEnabled(global);
    showCollapseAndVisibility(deformationGroup_);
}

void QxMoveControlPointsDlg::accept() {
    // Ends the operation, which detaches this dialog: nothing after it.
    onForm<Form>(&Form::close);
}

// Qt sends Escape and the window's close box here, so they end the operation in the same way as
// accept().
void QxMoveControlPointsDlg::reject() { onForm<Form>(&Form::close); }

std::unique_ptr<QxOptionWindow> openMoveControlPointsDlg(QxMoveControlPointsForm& form,
                                                         QWidget* parent) {
    // The window is placed by the views of the form's handler, and the caller owns the result.
    return showOptionDialog(new QxMoveControlPointsDlg(form, parent),
                            optionWindowOrigin(form.handler().views()));
}
