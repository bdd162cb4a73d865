/*
 * Keeps a font record's fixed-size face name terminated and its tail zero, which
 * isSameFontRecord() depends on because it compares raw bytes.
 */
#include "figures/basic/QxFontRecord.h"

#include <algorithm>
#include <cstring>

std::u16string getFontFaceName(const QxFontRecord& font) {
    std::size_t n = 0;
    // The bound also covers a name that fills the array without a NUL.
    while (n < QxFontRecord::faceNameLength && font.faceName[n] != 0)
        ++n;
    return std::u16string(font.faceName, n);
}

void setFontFaceName(QxFontRecord& font, std::u16string_view name) {
    std::fill(std::begin(font.faceName), std::end(font.faceName), u'\0');
    // One unit is kept for the NUL: a 40-unit name is cut to 31.
    const std::size_t n = std::min<std::size_t>(name.size(), QxFontRecord::faceNameLength - 1);
    std::copy_n(name.begin(), n, font.faceName);
}

QxFontRecord makeDefaultFontRecord() {
    QxFontRecord font;
    font.height = 3 * kUiTextHeight;
    font.weight = 400;
    font.charSet = kShiftJisCharSet;
    setFontFaceName(font, u"Noto Sans CJK JP");
    return font;
}

void sanitizeFontRecord(QxFontRecord& font) {
    bool ended = false;
    for (char16_t& c : font.faceName) {
        if (ended)
            c = 0;
        else if (c == 0)
            ended = true;
    }
    font.faceName[QxFontRecord::faceNameLength - 1] = 0;
    font.height = std::clamp(font.height, -kMaxTextBitmapSide, kMaxTextBitmapSide);
    font.width = std::clamp(font.width, -kMaxTextBitmapSide, kMaxTextBitmapSide);
}

bool isSameFontRecord(const QxFontRecord& a, const QxFontRecord& b) {
    // The fields leave no padding to compare: 20 + 8 + 64 = 92 bytes.
    return std::memcmp(&a, &b, sizeof(QxFontRecord)) == 0;
}
