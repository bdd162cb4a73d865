#include "app/dialogs/QxFullAnimationSetUpDlg.h"

#include "animation/QxAnimationSetUpForm.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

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

    repeat_ = new QCheckBox(QStringLiteral("アニメーションの繰り返し"), this);
    repeat_->setObjectName(QStringLiteral("1422"));
    save_ = new QCheckBox(QStringLiteral("動画の保存"), this);
    save_->setObjectName(QStringLiteral("1423"));
    detailsButton_ = new QPushButton(QStringLiteral("詳細..."), this);
    detailsButton_->setObjectName(QStringLiteral("1424"));
    detailsButton_->setAutoDefault(false);
    layout->addWidget(repeat_);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(save_);
    saveRow->addWidget(detailsButton_);
    layout->addLayout(saveRow);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QCheckBox::clicked, this, [this] {
        readValues();
        showEnables();
    });
    connect(detailsButton_, &QPushButton::clicked, this, [this] {
        readValues();
        if (details_)
            details_(form_, this);
    });

    // Without a camera path the viewpoint stays fixed.
    onPath_->setEnabled(form_.isCameraPathEnabled());
    paths_->setEnabled(form_.isCameraPathEnabled());
    showValues();
}

void QxFullAnimationSetUpDlg::readValues() {
    frameCount_->normalizeText();
    interval_->normalizeText();
    form_.frameCount = parseLeadingInteger(frameCount_->text().toStdU16String());
    form_.frameInterval = parseLeadingReal(interval_->text().toStdU16String());
    form_.repeat = repeat_->isChecked() ? 1 : 0;
    form_.saveMovie = save_->isChecked() ? 1 : 0;
    form_.cameraPathIndex = paths_->currentIndex();
    form_.viewpoint = onPath_->isChecked() ? 1 : 0;
}

void QxFullAnimationSetUpDlg::showValues() {
    frameCount_->setText(QString::number(form_.frameCount));
    interval_->setText(QString::number(form_.frameInterval, 'g', 15));
    repeat_->setChecked(form_.repeat == 1);
    save_->setChecked(form_.saveMovie == 1);
    if (form_.cameraPathIndex >= 0 && form_.cameraPathIndex < paths_->count())
        paths_->setCurrentIndex(form_.cameraPathIndex);
    (form_.viewpoint == 1 ? onPath_ : fixed_)->setChecked(true);
    showEnables();
}

void QxFullAnimationSetUpDlg::showEnables() {
    detailsButton_->setEnabled(form_.isDetailsEnabled());
    repeat_->setEnabled(form_.isRepeatEnabled());
}

void QxFullAnimationSetUpDlg::accept() {
    readValues();
    std::u16string message;
    if (!form_.accept(message)) {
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
