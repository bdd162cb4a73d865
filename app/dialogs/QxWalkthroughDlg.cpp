/*
 * Steers an interactive walkthrough through its form: kind of movement, speed, plane lock, tilt
 * and recording. Handlers first move the widgets' values into the form with readValues(), then
 * call the form's action, and refresh with showFormValues() where the action may change what is
 * shown. The speed has two controls, an edit and a scroll bar, which are kept in step through the
 * form and not directly. Once form_ is null the handlers do nothing and closing falls back to
 * QDialog.
 */
#include "app/dialogs/QxWalkthroughDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "view/QxWalkthroughForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Radio ids in movement-kind order.
constexpr int walkKindIds[4] = {1321, 1323, 1322, 1325};

} // namespace

QxWalkthroughDlg::QxWalkthroughDlg(QxWalkthroughForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("ウォークスルー"), form, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGridLayout;
    const char16_t* const kindTexts[4] = {u"前後", u"上下左右移動", u"回転", u"傾き"};
    // k is both the form's movement kind and the grid place: k = 2 gives id 1322 in row 1, column
    // 0. The ids are not in ascending order, so they come from the table.
    for (int k = 0; k < 4; ++k) {
        kinds_[k] = new QRadioButton(QString::fromUtf16(kindTexts[k]), this);
        kinds_[k]->setObjectName(QString::number(walkKindIds[k]));
        kinds->addWidget(kinds_[k], k / 2, k % 2);
        connect(kinds_[k], &QRadioButton::clicked, this, [this, k] {
            if (form_ == nullptr)
                return;
            // Takes over a speed still being typed before the kind changes.
            readValues();
            form_->chooseKind(k);
        });
    }
    layout->addLayout(kinds);

    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(QStringLiteral("速度："), this));
    speed_ = new Qx3DViewInputEdit(this);
    speed_->setObjectName(QStringLiteral("1587"));
    speed_->valueKind = QxInputEdit::NonNegativeReal;
    speedRow->addWidget(speed_);
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setObjectName(QStringLiteral("1709"));
    bar_->setRange(0, 100);
    bar_->setSingleStep(1);
    bar_->setPageStep(10);
    speedRow->addWidget(bar_, 1);
    layout->addLayout(speedRow);

    xyPlane_ = new QCheckBox(QStringLiteral("XY平面上を移動"), this);
    xyPlane_->setObjectName(QStringLiteral("1822"));
    tilt_ = new QCheckBox(QStringLiteral("視点を傾ける"), this);
    tilt_->setObjectName(QStringLiteral("1711"));
    layout->addWidget(xyPlane_);
    layout->addWidget(tilt_);

    auto* buttons = new QHBoxLayout;
    auto* record = makeButton(QStringLiteral("カメラ経路に\n追加"), 1482);
    auto* close = makeButton(QStringLiteral("閉じる"), 1320);
    buttons->addWidget(record);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // valueChanged covers drags, steps and keys alike. A position the form already has is ignored,
    // so a speed typed more finely than the bar can show is not replaced by the bar's step.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int position) {
        if (form_ == nullptr || position == form_->scrollPosition())
            return;
        form_->scrollTo(position);
        showFormValues();
    });
    // When the text is not a usable speed, the refresh is skipped and the text stays for the user
    // to correct.
    connect(speed_, &QLineEdit::editingFinished, this, [this] {
        if (form_ != nullptr && readValues())
            showFormValues();
    });
    connect(xyPlane_, &QCheckBox::clicked, this, [this] {
        if (form_ != nullptr)
            readValues();
    });
    // Refreshes afterwards because the tilt setting can affect other controls, such as whether the
    // fourth radio button is enabled.
    connect(tilt_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_ == nullptr)
            return;
        readValues();
        form_->setTiltView(on);
        showFormValues();
    });
    connect(record, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr) {
            readValues();
            form_->pressRecord();
        }
    });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    showFormValues();
}

// The plane check box is stored before the speed is examined, so it takes effect even when the
// result is false. Empty, non-finite and negative speeds are refused and the form keeps its former
// speed; 0 is accepted.
bool QxWalkthroughDlg::readValues() {
    if (form_ == nullptr)
        return false;
    form_->moveOnXYPlane = xyPlane_->isChecked();
    const std::u16string text = speed_->text().toStdU16String();
    const double value = parseLeadingReal(text);
    if (text.empty() || !std::isfinite(value) || value < 0.0)
        return false;
    form_->speedEdited(static_cast<float>(value));
    return true;
}

void QxWalkthroughDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    // Unchecking the checked button of an exclusive group is ignored by Qt; the old one goes off
    // when the matching one is set. From kind 1 to 3, the false for 1 has no effect and the true
    // for 3 clears it.
    for (int k = 0; k < 4; ++k)
        kinds_[k]->setChecked(form_->movementKind == k);
    kinds_[3]->setEnabled(form_->isTiltKindEnabled());
    speed_->setText(QString::fromStdU16String(formatReal(form_->speed, 6)));
    // Keeps the valueChanged handler from taking this update for a scroll by the user and writing
    // a speed back to the form.
    const QSignalBlocker quiet(bar_);
    bar_->setValue(form_->scrollPosition());
    xyPlane_->setChecked(form_->moveOnXYPlane);
    tilt_->setChecked(form_->tiltView);
}

void QxWalkthroughDlg::pressOk() { reject(); }

// While the form is attached, closing is a request to it and QDialog::reject() is not called here.
void QxWalkthroughDlg::reject() {
    // The operation's end deletes this dialog later.
    if (form_ != nullptr)
        form_->pressClose();
    else
        QDialog::reject();
}

// The form also carries the screen position for the window. The caller owns the returned handle,
// not the raw dialog pointer.
std::unique_ptr<QxOptionWindow> openWalkthroughDlg(QxWalkthroughForm& form, QWidget* parent) {
    auto* dialog = new QxWalkthroughDlg(form, parent);
    return showOptionDialog(dialog, QPoint(form.originX, form.originY));
}
