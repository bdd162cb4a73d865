/*
 * Edits the radius, strength and softness held by a form, with the widgets acting as a view of it.
 * writeFields copies the form into the widgets, and readFields copies back the two typed numbers.
 * Softness changes only through form_.scroll, which onScroll calls before rewriting every field.
 * Typed numbers reach the form at a scroll action or at OK. The form is kept by reference and must
 * outlive the dialog.
 */
#include "app/dialogs/QxMakeMetaCurveFromCurveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxDialogButtons.h"
#include "app/controls/QxNumberText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <charconv>

namespace {

QString metaCurveRealText(float value) {
    return QString::fromStdU16String(formatReal(double(value), 8));
}

// Narrowing to float can round what was typed, so the text shown after the next writeFields may
// differ from the user's own digits.
float readReal(const Qx3DViewInputEdit& edit) {
    return static_cast<float>(parseLeadingReal(edit.text().toStdU16String()));
}

QString softnessText(float value) {
    char buffer[32];
    // std::to_chars ignores the locale, so the separator is always a period: 0.5 becomes "0.50".
    // It writes no terminating zero, which is why the length is taken from result.ptr. The 32
    // characters leave room for a sign, 28 integer digits, the point and two decimals.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

QLabel* rightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QxMakeMetaCurveFromCurveDlg::QxMakeMetaCurveFromCurveDlg(QxMakeMetaCurveForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("曲線メタボール作成"));

    radius_ = new Qx3DViewInputEdit(this);
    radius_->setObjectName(QStringLiteral("1143"));
    radius_->valueKind = QxInputEdit::NonNegativeReal;
    radius_->hasMinimum = true;
    // The limit is taken from the form's constant instead of being repeated here as a number.
    radius_->realMinimum = double(QxMakeMetaCurveForm::minimumRadius);
    strength_ = new Qx3DViewInputEdit(this);
    strength_->setObjectName(QStringLiteral("1394"));
    strength_->valueKind = QxInputEdit::Real;
    softness_ = new QLineEdit(this);
    softness_->setObjectName(QStringLiteral("1397"));
    softness_->setReadOnly(true);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("1396"));
    // The range is set before the position because the slider clamps positions to its current
    // range. form_.scrollPosition() is therefore expected in units of 0 to 100.
    scroll_->setRange(0, 100);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(10);
    scroll_->setMinimumWidth(140);
    // Must stay before the connect. With tracking on, a changed slider position triggers a
    // SliderMove action, which would run onScroll during construction. Because the position is
    // already in place here, the same call in writeFields finds nothing to change and triggers
    // nothing.
    scroll_->setSliderPosition(form_.scrollPosition());
    connect(scroll_, &QScrollBar::actionTriggered, this, &QxMakeMetaCurveFromCurveDlg::onScroll);

    auto* grid = new QGridLayout;
    grid->addWidget(rightLabel(QStringLiteral("半径："), this), 0, 0);
    grid->addWidget(radius_, 0, 1);
    grid->addWidget(rightLabel(QStringLiteral("強度："), this), 1, 0);
    grid->addWidget(strength_, 1, 1);
    grid->addWidget(rightLabel(QStringLiteral("柔らかさ："), this), 2, 0);
    grid->addWidget(softness_, 2, 1);
    grid->addWidget(scroll_, 3, 0, 1, 2);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("硬い"), this));
    ends->addStretch(1);
    ends->addWidget(new QLabel(QStringLiteral("柔らかい"), this));
    grid->addLayout(ends, 4, 0, 1, 2);

    auto* ok = makeDefaultOkButton(this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &QxMakeMetaCurveFromCurveDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QxMakeMetaCurveFromCurveDlg::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    writeFields();
}

// Softness is left out on purpose: its field shows only two decimals, so reading it back would
// lose precision that the form still has.
void QxMakeMetaCurveFromCurveDlg::readFields() {
    form_.radius = readReal(*radius_);
    form_.strength = readReal(*strength_);
}

void QxMakeMetaCurveFromCurveDlg::writeFields() {
    radius_->setText(metaCurveRealText(form_.radius));
    strength_->setText(metaCurveRealText(form_.strength));
    softness_->setText(softnessText(form_.softness));
    // When this runs inside onScroll, Qt is still handling the slider action and does not trigger
    // another one, so there is no recursion.
    scroll_->setSliderPosition(form_.scrollPosition());
}

// Runs on actionTriggered, when the slider position has already moved but value() has not. With
// the position at 40, a page step to the right arrives here as SliderPageStepAdd with
// sliderPosition() 50. Whatever position writeFields then sets is the one Qt adopts as the value
// afterwards.
void QxMakeMetaCurveFromCurveDlg::onScroll(int action) {
    // Comes first because writeFields below rewrites the radius and strength from the form;
    // numbers typed since the last read would otherwise be lost.
    readFields();
    QxScrollAction kind = QxScrollAction::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        kind = QxScrollAction::LineLeft;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        kind = QxScrollAction::LineRight;
        break;
    case QAbstractSlider::SliderPageStepSub:
        kind = QxScrollAction::PageLeft;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        kind = QxScrollAction::PageRight;
        break;
    case QAbstractSlider::SliderMove:
        kind = QxScrollAction::ThumbTrack;
        break;
    // Jumps to either end of the bar, such as those made with Home and End, are passed on as Other
    // together with the new position.
    default:
        break;
    }
    form_.scroll(kind, scroll_->sliderPosition());
    writeFields();
}

// The fields are read first so that the form judges what is typed now. On refusal those values
// stay in the form and the focus returns to the radius.
void QxMakeMetaCurveFromCurveDlg::accept() {
    readFields();
    if (!form_.accept()) {
        radius_->setFocus();
        return;
    }
    QDialog::accept();
}
