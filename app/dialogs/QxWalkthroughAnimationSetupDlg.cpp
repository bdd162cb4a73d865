/*
 * Edits a walkthrough animation setup form in a modal dialog. showValues() copies the form into
 * the widgets and readValues() copies the widgets back; the handlers read first, let the form
 * recalculate where needed, then refresh, so typed text survives a redisplay. The form is the
 * caller's own object and is written before OK is pressed, so after a cancel it may hold changed
 * values and the caller must go by the result. The controls for repeating and saving live in
 * runChecks_, which takes part in each read, show and enable step.
 */
#include "app/dialogs/QxWalkthroughAnimationSetupDlg.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxOkCancelRow.h"
#include "view/QxDialogMessage.h"
#include "view/QxWalkthroughAnimationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Fills columns 0 and 1 of the row; column 2 stays free for a unit, as the interval and speed rows
// use it.
Qx3DViewInputEdit* walkSetupEdit(QDialog* dialog, QGridLayout* grid, int row, const char* caption,
                                 int id, QxInputEdit::ValueKind kind) {
    auto* label = new QLabel(QString::fromUtf8(caption), dialog);
    auto* edit = new Qx3DViewInputEdit(dialog);
    edit->setObjectName(QString::number(id));
    edit->valueKind = kind;
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QString walkSetupNumber(double value) { return QString::fromStdU16String(formatReal(value, 7)); }

// Narrows the parsed number to float, so the form receives the nearest float to the typed text.
float walkSetupReal(const Qx3DViewInputEdit* edit) {
    return static_cast<float>(parseLeadingReal(edit->text().toStdU16String()));
}

} // namespace

QxWalkthroughAnimationSetupDlg::QxWalkthroughAnimationSetupDlg(
    QxWalkthroughAnimationSetupForm& form, DetailsRunner details, QWidget* parent)
    : QDialog(parent), form_(form), details_(std::move(details)) {
    setWindowTitle(QStringLiteral("ウォークスルーアニメーションの設定"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    distance_ = walkSetupEdit(this, grid, 0, "注視点までの距離：", 1420, QxInputEdit::Real);
    divisions_ = walkSetupEdit(this, grid, 1, "1つの区間内の分割数：", 1111,
                               QxInputEdit::NonNegativeInteger);
    interval_ = walkSetupEdit(this, grid, 2, "実行時の時間間隔：", 1421, QxInputEdit::Real);
    auto* seconds = new QLabel(QStringLiteral("秒"), this);
    seconds->setObjectName(QStringLiteral("1425"));
    grid->addWidget(seconds, 2, 2);
    length_ = walkSetupEdit(this, grid, 3, "経路の長さ：", 1589, QxInputEdit::NonNegativeReal);
    // The path length is output: showValues() fills it and readValues() leaves it out.
    length_->setReadOnly(true);
    bySpeed_ = new QCheckBox(QStringLiteral("速度で指定"), this);
    bySpeed_->setObjectName(QStringLiteral("1585"));
    grid->addWidget(bySpeed_, 4, 0, 1, 3);
    speed_ = walkSetupEdit(this, grid, 5, "速度：", 1587, QxInputEdit::Real);
    unit_ = new QComboBox(this);
    unit_->setObjectName(QStringLiteral("1586"));
    unit_->addItems({QStringLiteral("/h"), QStringLiteral("/s"), QStringLiteral("/min")});
    grid->addWidget(unit_, 5, 2);
    fps_ = walkSetupEdit(this, grid, 6, "一秒間のフレーム数：", 1588,
                         QxInputEdit::NonNegativeInteger);
    layout->addLayout(grid);
    // Built before the OK row is added, so what it puts into the layout stands above that row. It
    // receives readValues and showEnables as member pointers, which lets its own controls run the
    // same read and enable steps as the dialog's.
    runChecks_.emplace(this, layout, &QxWalkthroughAnimationSetupDlg::readValues,
                       &QxWalkthroughAnimationSetupDlg::showEnables, form_, details_);
    layout->addLayout(makeOkCancelRow(this, QStringLiteral("ｷｬﾝｾﾙ")).layout);

    // clicked reports user action and not setChecked(), so showValues() can set the box without
    // coming back here.
    connect(bySpeed_, &QCheckBox::clicked, this, [this] {
        readValues();
        showEnables();
    });
    // The typed speed is read before the unit changes, so changeUnit() starts from what the user
    // sees. activated is not emitted by setCurrentText(), so the refresh does not trigger this
    // handler again.
    connect(unit_, &QComboBox::activated, this, [this] {
        readValues();
        form_.changeUnit(unit_->currentText().toStdU16String());
        showValues();
    });
    showValues();
}

// Leaves out the path length and the speed unit; the unit reaches the form through changeUnit()
// alone. Nothing is validated here, that is left to accept().
void QxWalkthroughAnimationSetupDlg::readValues() {
    form_.distance = walkSetupReal(distance_);
    form_.divisions = parseLeadingInteger(divisions_->text().toStdU16String());
    form_.interval = walkSetupReal(interval_);
    form_.speed = walkSetupReal(speed_);
    form_.framesPerSecond = walkSetupReal(fps_);
    form_.bySpeed = bySpeed_->isChecked();
    runChecks_->read(form_);
}

void QxWalkthroughAnimationSetupDlg::showValues() {
    distance_->setText(walkSetupNumber(form_.distance));
    divisions_->setText(QString::number(form_.divisions));
    interval_->setText(walkSetupNumber(form_.interval));
    length_->setText(walkSetupNumber(form_.pathLength));
    speed_->setText(walkSetupNumber(form_.speed));
    fps_->setText(walkSetupNumber(form_.framesPerSecond));
    // The box is not editable, so this selects the item with the same text, and a unit that is not
    // in the list leaves the selection unchanged.
    unit_->setCurrentText(QString::fromStdU16String(form_.speedUnit));
    bySpeed_->setChecked(form_.bySpeed);
    runChecks_->show(form_);
    showEnables();
}

// Divisions and interval are switched together by one condition, and speed, unit and frame count
// by another. The form supplies both, so it must hold the current check box state first, which is
// why the click handler reads before calling this.
void QxWalkthroughAnimationSetupDlg::showEnables() {
    runChecks_->showEnables(form_);
    divisions_->setEnabled(form_.areDivisionsEnabled());
    interval_->setEnabled(form_.areDivisionsEnabled());
    speed_->setEnabled(form_.isSpeedEnabled());
    unit_->setEnabled(form_.isSpeedEnabled());
    fps_->setEnabled(form_.isSpeedEnabled());
}

// Reads the widgets first so that the check sees the latest text; when the form does not accept,
// the dialog stays open with the input intact.
void QxWalkthroughAnimationSetupDlg::accept() {
    readValues();
    if (formAcceptsOrTells(this, form_))
        QDialog::accept();
}

// The dialog lives on the stack and blocks in exec(), so the form reference need last no longer
// than this call.
bool runWalkthroughAnimationSetupDlg(QxWalkthroughAnimationSetupForm& form,
                                     QxWalkthroughAnimationSetupDlg::DetailsRunner details,
                                     QWidget* parent) {
    QxWalkthroughAnimationSetupDlg dialog(form, std::move(details), parent);
    return dialog.exec() == QDialog::Accepted;
}
