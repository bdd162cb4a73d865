/*
 * Edits the settings of an animation run in a modal dialog, copying values between the widgets and
 * a form object that the caller owns. The constructor builds the widgets and ends with showValues,
 * which fills them from the form; readValues copies the other way. OK goes through accept, which
 * reads the widgets first and then lets the form decide whether the dialog may close.
 */
#include "app/dialogs/QxFullAnimationSetUpDlg.h"

#include "animation/QxAnimationSetUpForm.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxOkCancelRow.h"
#include "view/QxDialogMessage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A label without an id (-1) gets no object name, so it cannot be looked up by number.
QLabel* animationSetUpLabel(QWidget* parent, const char* text, int id = -1) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (id >= 0)
        label->setObjectName(QString::number(id));
    return label;
}

} // namespace

QxFullAnimationSetUpDlg::QxFullAnimationSetUpDlg(QxAnimationSetUpForm& form, DetailsRunner details,
                                                 QWidget* parent)
    : QDialog(parent), form_(form), details_(std::move(details)) {
    setWindowTitle(QStringLiteral("アニメーションの設定"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;

    grid->addWidget(animationSetUpLabel(this, "全体のフレーム数："), 0, 0);
    frameCount_ = new Qx3DViewInputEdit(this);
    frameCount_->setObjectName(QStringLiteral("1862"));
    frameCount_->valueKind = QxInputEdit::NonNegativeInteger;
    frameCount_->hasMinimum = true;
    frameCount_->intMinimum = QxAnimationSetUpForm::minimumFrameCount;
    grid->addWidget(frameCount_, 0, 1, 1, 2);

    grid->addWidget(animationSetUpLabel(this, "視点位置："), 1, 0);
    fixed_ = new QRadioButton(QStringLiteral("固定"), this);
    fixed_->setObjectName(QStringLiteral("1866"));
    onPath_ = new QRadioButton(QStringLiteral("カメラ経路"), this);
    onPath_->setObjectName(QStringLiteral("1864"));
    auto* viewpoints = new QButtonGroup(this);
    viewpoints->addButton(fixed_, 0);
    viewpoints->addButton(onPath_, 1);
    grid->addWidget(fixed_, 1, 1, 1, 2);
    grid->addWidget(onPath_, 2, 1);
    paths_ = new QComboBox(this);
    paths_->setObjectName(QStringLiteral("1865"));
    // Items are added in the order of cameraPathNames, so the list's index can serve directly as
    // the form's cameraPathIndex.
    for (const std::u16string& name : form_.cameraPathNames)
        paths_->addItem(QString::fromStdU16String(name));
    grid->addWidget(paths_, 2, 2);

    grid->addWidget(animationSetUpLabel(this, "実行時の時間間隔：", 1425), 3, 0);
    interval_ = new Qx3DViewInputEdit(this);
    interval_->setObjectName(QStringLiteral("1421"));
    interval_->valueKind = QxInputEdit::NonNegativeReal;
    interval_->hasMinimum = true;
    interval_->realMinimum = QxAnimationSetUpForm::minimumInterval;
    grid->addWidget(interval_, 3, 1);
    grid->addWidget(animationSetUpLabel(this, "秒", 1426), 3, 2);
    layout->addLayout(grid);

    // Created here because it adds its controls to the layout at this point, between the grid and
    // the OK row. It must exist before showValues, which uses it without a check.
    runChecks_.emplace(this, layout, &QxFullAnimationSetUpDlg::readValues,
                       &QxFullAnimationSetUpDlg::showEnables, form_, details_);
    layout->addLayout(makeOkCancelRow(this, QStringLiteral("キャンセル")).layout);

    // Without a camera path the viewpoint stays fixed.
    onPath_->setEnabled(form_.isCameraPathEnabled());
    paths_->setEnabled(form_.isCameraPathEnabled());
    showValues();
}

void QxFullAnimationSetUpDlg::readValues() {
    // The edits are normalized before their text is parsed, so the form gets the number the edit
    // is left showing.
    frameCount_->normalizeText();
    interval_->normalizeText();
    form_.frameCount = parseLeadingInteger(frameCount_->text().toStdU16String());
    form_.frameInterval = parseLeadingReal(interval_->text().toStdU16String());
    runChecks_->read(form_);
    // An empty list gives -1 here, which is why showValues checks the index before using it.
    form_.cameraPathIndex = paths_->currentIndex();
    form_.viewpoint = onPath_->isChecked() ? 1 : 0;
}

void QxFullAnimationSetUpDlg::showValues() {
    frameCount_->setText(QString::number(form_.frameCount));
    // Fifteen significant digits bring a short decimal back as it was typed: 0.1 shows as "0.1",
    // without the digits of its binary rounding.
    interval_->setText(QString::number(form_.frameInterval, 'g', 15));
    runChecks_->show(form_);
    if (form_.cameraPathIndex >= 0 && form_.cameraPathIndex < paths_->count())
        paths_->setCurrentIndex(form_.cameraPathIndex);
    (form_.viewpoint == 1 ? onPath_ : fixed_)->setChecked(true);
    showEnables();
}

void QxFullAnimationSetUpDlg::showEnables() {
    runChecks_->showEnables(form_);
}

void QxFullAnimationSetUpDlg::accept() {
    // This writes straight into the caller's form, and nothing here restores the old values if OK
    // is refused and the user then cancels.
    readValues();
    std::u16string message;
    if (!form_.accept(message)) {
        // On a refusal the form's message is shown and the dialog stays open, because
        // QDialog::accept is not reached.
        showDialogMessage(this, QString::fromStdU16String(message));
        frameCount_->setFocus();
        return;
    }
    QDialog::accept();
}

bool runFullAnimationSetUpDlg(QxAnimationSetUpForm& form,
                              QxFullAnimationSetUpDlg::DetailsRunner details, QWidget* parent) {
    QxFullAnimationSetUpDlg dialog(form, std::move(details), parent);
    return dialog.exec() == QDialog::Accepted;
}
