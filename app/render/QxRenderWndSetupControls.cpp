/*
 * Builds the widgets of the render setup pages and converts between what they show and the plain
 * numbers, check states and packed colours the pages store. Number reading funnels through
 * readSetupNumber, which parses, reports a refusal and puts the focus back; the float, int and
 * unsigned readers add the narrowing. Placing a slider or setting a check box blocks its signals,
 * so a page can redraw itself from its values without looking like a user action.
 */
#include "app/render/QxRenderWndSetupControls.h"

#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The jumps to the minimum and maximum have no code of their own and arrive as Other, like
// anything else unlisted.
QxSliderCode setupSliderCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return QxSliderCode::LineLeft;
    case QAbstractSlider::SliderSingleStepAdd: return QxSliderCode::LineRight;
    case QAbstractSlider::SliderPageStepSub: return QxSliderCode::PageLeft;
    case QAbstractSlider::SliderPageStepAdd: return QxSliderCode::PageRight;
    case QAbstractSlider::SliderMove: return QxSliderCode::ThumbTrack;
    default: return QxSliderCode::Other;
    }
}

} // namespace

Qx3DViewInputEdit* makeSetupEdit(QWidget* parent, int id, QxInputEdit::ValueKind kind) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = kind;
    return edit;
}

// The integer limits are rounded inwards, so a whole number within them is also within the real
// ones: a low of 0.001 gives 1, a high of 6.5 would give 6. A missing bound clears its flag and
// leaves the old limit stored.
void setSetupEditBounds(Qx3DViewInputEdit* edit, std::optional<double> low,
                        std::optional<double> high) {
    edit->hasMinimum = low.has_value();
    edit->hasMaximum = high.has_value();
    if (low) {
        edit->realMinimum = *low;
        edit->intMinimum = static_cast<int>(std::ceil(*low));
    }
    if (high) {
        edit->realMaximum = *high;
        edit->intMaximum = static_cast<int>(std::floor(*high));
    }
}

QCheckBox* makeSetupCheck(QWidget* parent, int id, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}

QLabel* makeSetupLabel(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent);
    // Id 0 stands for a label without an object name.
    if (id != 0)
        label->setObjectName(QString::number(id));
    return label;
}

QSlider* makeSetupSlider(QWidget* parent, int id, int maximum, int lineStep, int pageStep,
                         std::function<void(int position)> moved) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::number(id));
    slider->setRange(0, maximum);
    slider->setSingleStep(lineStep);
    slider->setPageStep(pageStep);
    // Qt has already moved the thumb when the action arrives; the value is
    // still the old position, and Qt takes the thumb's position afterwards.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider,
                     [slider, lineStep, pageStep, maximum, moved](int action) {
                         const int position =
                             moveRenderSetupSlider(slider->value(), setupSliderCodeOf(action),
                                                   slider->sliderPosition(), lineStep, pageStep,
                                                   maximum);
                         // Set before `moved` runs, since that handler may redraw the page and
                         // needs the final position. Only actionTriggered is connected, which
                         // setValue does not emit, so placeSetupSlider never gets here.
                         slider->setSliderPosition(position);
                         moved(position);
                     });
    return slider;
}

void placeSetupSlider(QSlider* slider, int position) {
    const QSignalBlocker blocker(slider);
    slider->setValue(position);
}

QWidget* makeSetupSpin(QWidget* parent, int id, std::function<void(int delta)> step) {
    auto* spin = new QWidget(parent);
    spin->setObjectName(QString::number(id));
    auto* layout = new QHBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(spin);
    up->setObjectName(QStringLiteral("up"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(spin);
    down->setObjectName(QStringLiteral("down"));
    down->setArrowType(Qt::DownArrow);
    layout->addWidget(up);
    layout->addWidget(down);
    QObject::connect(up, &QToolButton::clicked, spin, [step] { step(-1); });
    QObject::connect(down, &QToolButton::clicked, spin, [step] { step(1); });
    return spin;
}

// Eight significant digits hide the noise of a float widened to double: 0.1f shows as 0.1. The C
// locale matches readSetupNumber, so the text reads back on any system.
void showSetupNumber(Qx3DViewInputEdit* edit, double value) {
    edit->setText(QLocale::c().toString(value, 'g', 8));
}

void showSetupInteger(Qx3DViewInputEdit* edit, long long value) {
    edit->setText(QString::number(value));
}

// `value` is written only on success, so after a refusal the caller keeps its previous number.
bool readSetupNumber(Qx3DViewInputEdit* edit, double& value) {
    bool ok = false;
    const double read = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    // The parser also takes texts such as "inf" and "nan", so finiteness needs its own test.
    if (!ok || !std::isfinite(read)) {
        showDialogMessage(edit->window(), numberMessage());
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = read;
    return true;
}

// 0x00804020 gives red 32, green 64 and blue 128. The top byte is ignored, and setupPackedColour
// returns it as zero.
QColor setupColourOf(std::uint32_t packed) {
    return QColor(static_cast<int>(packed & 0xffu), static_cast<int>((packed >> 8) & 0xffu),
                  static_cast<int>((packed >> 16) & 0xffu));
}

std::uint32_t setupPackedColour(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

int setupCheckState(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

void showSetupCheck(QCheckBox* box, int value) {
    // Stops toggled signals during a refresh. A stored value such as 2 shows as checked and reads
    // back as 1.
    const QSignalBlocker blocker(box);
    box->setChecked(value != 0);
}

void setSetupEnabled(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* widget : widgets)
        widget->setEnabled(on);
}

void setSetupEnabled(const std::vector<QWidget*>& widgets, bool on) {
    for (QWidget* widget : widgets)
        widget->setEnabled(on);
}

bool readSetupFloat(Qx3DViewInputEdit* edit, float& value) {
    double read = 0.0;
    if (!readSetupNumber(edit, read))
        return false;
    value = static_cast<float>(read);
    return true;
}

bool readSetupInt(Qx3DViewInputEdit* edit, int& value) {
    double read = 0.0;
    if (!readSetupNumber(edit, read))
        return false;
    // Clamped before the cast, because converting an out-of-range double to int is undefined: 1e12
    // becomes 2147483647. A fraction is cut, so 2.9 becomes 2.
    value = static_cast<int>(std::clamp(read, -2147483648.0, 2147483647.0));
    return true;
}

bool readSetupUnsigned(Qx3DViewInputEdit* edit, unsigned& value) {
    double read = 0.0;
    if (!readSetupNumber(edit, read))
        return false;
    // A negative number becomes 0 here rather than wrapping round.
    value = static_cast<unsigned>(std::clamp(read, 0.0, 4294967295.0));
    return true;
}
