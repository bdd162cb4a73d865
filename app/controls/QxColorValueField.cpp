/*
 * Keeps its number only as the text of the spin box's line edit, with no second copy. value()
 * parses that text on each call, setValue writes it, and stepBy and stepEnabled both start from
 * value(). Typed and assigned text alike reach listeners through the line edit's own signal,
 * connected in the constructor.
 */
#include "app/controls/QxColorValueField.h"

#include <QLineEdit>

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

namespace {

constexpr int stepMinimum = 0;
constexpr int stepMaximum = 255;

// Parses an optionally signed decimal integer; values beyond int saturate.
std::optional<int> parseSaturatingInt(const QString& text) {
    const std::string ascii = text.trimmed().toStdString();
    if (ascii.empty()) {
        return std::nullopt;
    }
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "12a" stops early and "+5" does not start at all, as
    // from_chars takes no plus sign. An overlong number still passes, because its digits are all
    // consumed before the range error is reported.
    if (end != last || end == first) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        return ascii.front() == '-' ? INT_MIN : INT_MAX;
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QxColorValueField::QxColorValueField(QWidget* parent) : QAbstractSpinBox(parent) {
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &QxColorValueField::textChanged);
}

std::optional<int> QxColorValueField::value() const {
    return parseSaturatingInt(text());
}

void QxColorValueField::setText(const QString& text) {
    lineEdit()->setText(text);
}

void QxColorValueField::setValue(int value) {
    setText(QString::number(value));
}

void QxColorValueField::stepBy(int steps) {
    // The starting point is brought into range before the step: from "300" one step down gives
    // 254, and from an unreadable text one step up gives 1.
    const int current = std::clamp(value().value_or(stepMinimum), stepMinimum, stepMaximum);
    setValue(std::clamp(current + steps, stepMinimum, stepMaximum));
    lineEdit()->selectAll();
}

QValidator::State QxColorValueField::validate(QString& input, int&) const {
    // Not yet numbers, but they must be allowed while the user is typing or clearing the field.
    if (input.isEmpty() || input == QStringLiteral("-")) {
        return QValidator::Intermediate;
    }
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        // isDigit also accepts digits of other scripts, which the parser cannot read, hence the
        // ASCII limit. A minus sign is allowed only in first place.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == u'-')) {
            return QValidator::Invalid;
        }
    }
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled QxColorValueField::stepEnabled() const {
    const std::optional<int> current = value();
    if (!current) {
        return StepUpEnabled | StepDownEnabled;
    }
    // Outside the range only the way back is open: -5 can step up and 300 can step down.
    StepEnabled enabled = StepNone;
    if (*current < stepMaximum) {
        enabled |= StepUpEnabled;
    }
    if (*current > stepMinimum) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}
