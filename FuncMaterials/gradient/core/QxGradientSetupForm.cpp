/*
 * Keeps a working copy of one gradient block while it is edited. The constructor fills the fields
 * from the block, or leaves the defaults; texts, bar positions and list operations then change
 * those fields directly, with no range check on the numbers. Both output blocks are built through
 * header(), which limits values only for the preview. A caller therefore runs readTexts and then
 * acceptMessage before it takes block().
 */
#include "FuncMaterials/gradient/core/QxGradientSetupForm.h"

#include "FuncMaterials/frame/QxDialogRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace gradient {

namespace {

// Strips spaces and tabs from both ends before parsing, so " 0.5 " is read as "0.5". A text of
// blanks alone reaches parseDialogReal as an empty view.
std::optional<float> gradientParseReal(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return parseDialogReal(text);
}

// Six significant digits: 12.34567 becomes "12.3457". Reading a shown text back therefore stores
// the rounded number, not the original one.
std::string gradientRealText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

} // namespace

QxGradientSetupForm::QxGradientSetupForm(const void* block, std::int32_t size) {
    if (block == nullptr || size < gradientHeaderSize) {
        return;
    }
    const QxGradientHeader stored = readGradientHeader(block, size);
    upper = stored.upper;
    lower = stored.lower;
    repeat = stored.repeat;
    startAngle = stored.startAngle;
    endAngle = stored.endAngle;
    mix = stored.mix;
    turbulence = stored.turbulence;
    // A stored size of 0.1 is shown as 1; header() applies the inverse factor.
    shownSize = 10.0f * stored.turbulenceSize;
    colors = readGradientColors(block, size);
}

std::string QxGradientSetupForm::startText() const {
    return gradientRealText(startAngle);
}
std::string QxGradientSetupForm::endText() const {
    return gradientRealText(endAngle);
}
std::string QxGradientSetupForm::mixText() const {
    return gradientRealText(mix);
}
std::string QxGradientSetupForm::turbulenceText() const {
    return gradientRealText(turbulence);
}
std::string QxGradientSetupForm::sizeText() const {
    return gradientRealText(shownSize);
}

std::u16string QxGradientSetupForm::readTexts(std::string_view start, std::string_view end,
                                              std::string_view mixValue,
                                              std::string_view turbulenceValue,
                                              std::string_view size) {
    // All five texts are parsed before the first field is assigned, which is what keeps the form
    // unchanged when a later one fails. The order here must match the assignments below.
    const std::optional<float> values[5] = {
        gradientParseReal(start), gradientParseReal(end), gradientParseReal(mixValue),
        gradientParseReal(turbulenceValue), gradientParseReal(size)};
    for (const std::optional<float>& value : values) {
        // Tests whether a number was read, not its value, so 0 passes.
        if (!value) {
            return u"数値を入力してください。";
        }
    }
    startAngle = *values[0];
    endAngle = *values[1];
    mix = *values[2];
    turbulence = *values[3];
    shownSize = *values[4];
    return {};
}

int QxGradientSetupForm::mixBarPosition() const {
    return scrollPositionOf(mix, 100.0);
}
int QxGradientSetupForm::turbulenceBarPosition() const {
    return scrollPositionOf(turbulence, 100.0);
}
// Only the bar is limited: a shown size of 3 gives 150 and rests at 100, while the field stays 3.
int QxGradientSetupForm::sizeBarPosition() const {
    return scrollPositionOf(shownSize, 50.0);
}

void QxGradientSetupForm::mixBarMoved(int position) {
    mix = static_cast<float>(position) / 100.0f;
}
void QxGradientSetupForm::turbulenceBarMoved(int position) {
    turbulence = static_cast<float>(position) / 100.0f;
}
void QxGradientSetupForm::sizeBarMoved(int position) {
    // Position 25 gives 0.5. Position 0 would give 0, which acceptMessage refuses; the floor of
    // 0.001 passes that check.
    shownSize = std::max(static_cast<float>(position) / 50.0f, 0.001f);
}

int QxGradientSetupForm::addColor(std::uint32_t color) {
    colors.push_back(color);
    return static_cast<int>(colors.size()) - 1;
}

bool QxGradientSetupForm::moveUp(int index) {
    // The range is tested on the signed index, because a negative one would turn into a huge
    // subscript in the casts below.
    if (index <= 0 || index >= static_cast<int>(colors.size())) {
        return false;
    }
    std::swap(colors[static_cast<std::size_t>(index)], colors[static_cast<std::size_t>(index - 1)]);
    return true;
}

bool QxGradientSetupForm::moveDown(int index) {
    // On an empty list index 0 is refused too, as 0 + 1 >= 0.
    if (index < 0 || index + 1 >= static_cast<int>(colors.size())) {
        return false;
    }
    std::swap(colors[static_cast<std::size_t>(index)], colors[static_cast<std::size_t>(index + 1)]);
    return true;
}

bool QxGradientSetupForm::removeColor(int index) {
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        return false;
    }
    // Later colours move down by one, so indices held by a caller beyond this one are out of date.
    colors.erase(colors.begin() + index);
    return true;
}

bool QxGradientSetupForm::replaceColor(int index, std::uint32_t color) {
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        return false;
    }
    colors[static_cast<std::size_t>(index)] = color;
    return true;
}

// Leaves the colour count alone; the list itself goes to writeGradientBlock beside this header.
QxGradientHeader QxGradientSetupForm::header(bool forPreview) const {
    QxGradientHeader result;
    result.upper = upper;
    result.lower = lower;
    result.repeat = repeat;
    result.startAngle = startAngle;
    result.endAngle = endAngle;
    result.mix = mix;
    result.turbulence = turbulence;
    result.turbulenceSize = static_cast<float>(shownSize * 0.1);
    // Previews are sent without acceptMessage, so a mix of 1.5 can arrive here. It goes out as 1
    // while the field keeps 1.5 for the user to correct.
    if (forPreview) {
        result.mix = std::clamp(mix, 0.0f, 1.0f);
        result.turbulence = std::max(turbulence, 0.0f);
        result.turbulenceSize = std::max(result.turbulenceSize, 0.000001f);
    }
    return result;
}

std::vector<std::uint8_t> QxGradientSetupForm::previewBlock() const {
    return writeGradientBlock(header(true), colors);
}

// Judges the fields as last set, so pending edit texts must be read first. A mix of exactly 0 or 1
// passes.
std::u16string QxGradientSetupForm::acceptMessage() const {
    if (mix < 0.0f || mix > 1.0f) {
        return u"混合は、0以上1以下の値を指定して下さい。";
    }
    if (turbulence < 0.0f) {
        return u"乱れは、0以上の値を指定して下さい。";
    }
    if (shownSize <= 0.000001f) {
        return u"乱れの大きさは、0より大きい値を指定して下さい。";
    }
    return {};
}

std::vector<std::uint8_t> QxGradientSetupForm::block() const {
    return writeGradientBlock(header(false), colors);
}

} // namespace gradient
