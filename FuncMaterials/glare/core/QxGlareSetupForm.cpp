/*
 * Holds the dialog's values as plain fields and converts them between edit texts, bar positions
 * and the packed block without touching a control. Texts pass through readTexts, which parses both
 * before storing either, while bar moves write a field directly. block() packs what parameters()
 * collects, and the parameters from opening are kept for a mode that neither radio stands for.
 */
#include "FuncMaterials/glare/core/QxGlareSetupForm.h"

#include "FuncMaterials/frame/QxDialogRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace glare {

namespace {

std::string_view glareTrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars accepts no leading plus, so one is removed first. The check of `end` refuses trailing
// characters: "12.5" is refused rather than read as 12, and so is a number too large for an int.
std::optional<int> glareParseWhole(std::string_view text) {
    text = glareTrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> glareParseReal(std::string_view text) {
    text = glareTrimBlanks(text);
    return parseDialogReal(text);
}

} // namespace

QxGlareSetupForm::QxGlareSetupForm(const QxGlareParameters& parameters)
    : mode(parameters.mode), color(parameters.color), strength(parameters.strength),
      opened_(parameters) {
    // Whole pixels; a size beyond the int range shows as its nearest end.
    const double whole = std::trunc(static_cast<double>(parameters.size));
    // The limits must be applied before the cast, because converting a double outside the int
    // range is undefined.
    size = static_cast<int>(std::clamp(whole, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

std::string QxGlareSetupForm::sizeText() const {
    return std::to_string(size);
}

std::string QxGlareSetupForm::strengthText() const {
    char text[64];
    // Six significant digits: 0.1234567 shows as 0.123457, and the next readTexts stores that
    // shorter value.
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(strength));
    return text;
}

std::u16string QxGlareSetupForm::readTexts(std::string_view sizeText,
                                           std::string_view strengthText) {
    const std::optional<int> newSize = glareParseWhole(sizeText);
    if (!newSize) {
        return u"整数を入力してください。";
    }
    const std::optional<float> newStrength = glareParseReal(strengthText);
    if (!newStrength) {
        return u"数値を入力してください。";
    }
    // Reached only when both texts parsed, so a refused strength cannot leave a new size behind.
    size = *newSize;
    strength = *newStrength;
    return {};
}

int QxGlareSetupForm::sizeBarPosition() const {
    return std::clamp(size, 0, 100);
}

int QxGlareSetupForm::strengthBarPosition() const {
    return scrollPositionOf(strength, 100.0);
}

void QxGlareSetupForm::sizeBarMoved(int position) {
    size = position;
}

void QxGlareSetupForm::strengthBarMoved(int position) {
    strength = static_cast<float>(position) / 100.0f;
}

std::array<std::uint8_t, glareBlockSize> QxGlareSetupForm::block() const {
    std::array<std::uint8_t, glareBlockSize> bytes{};
    writeGlareParameters(parameters(), bytes.data());
    return bytes;
}

QxGlareParameters QxGlareSetupForm::parameters() const {
    QxGlareParameters result;
    // With no radio checked the dialog sets −1; the byte from opening then goes back, so a stored
    // 7 stays 7.
    result.mode = (mode == 0 || mode == 1) ? static_cast<std::uint8_t>(mode) : opened_.mode;
    result.color = color;
    result.size = static_cast<float>(size);
    result.strength = strength;
    return result;
}

} // namespace glare
