#pragma once
// The logical font a text figure is drawn in: the fields of the Windows
// LOGFONTW record, in its order and sizes, so that files can store it
// unchanged and two records compare byte for byte.

#include <cstdint>
#include <string>
#include <string_view>

struct QxFontRecord {
    static constexpr int faceNameLength = 32;

    // Negative: the em size in pixels; positive: the cell height; 0: default.
    std::int32_t height = 0;
    // 0: proportional to the height; otherwise the average character width.
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    // 100..900; 0 means regular.
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char16_t faceName[faceNameLength] = {};
};
static_assert(sizeof(QxFontRecord) == 92, "QxFontRecord must keep the LOGFONTW layout");

// The Japanese character set of the record (lang "ja" for the font lookup).
constexpr std::uint8_t kShiftJisCharSet = 128;
// Cell height of the program's UI text in pixels; the default text font is
// three times as tall.
constexpr int kUiTextHeight = 16;
// Largest side of a text bitmap; a font's height and width never exceed it.
constexpr int kMaxTextBitmapSide = 2048;

// The face name up to its first NUL.
std::u16string getFontFaceName(const QxFontRecord& font);
// Stores at most 31 units, NUL-terminated, the rest zero.
void setFontFaceName(QxFontRecord& font, std::u16string_view name);
// The default text font: Noto Sans CJK JP, regular, Japanese character set,
// cell height 3 x kUiTextHeight.
QxFontRecord makeDefaultFontRecord();
// Makes a record from a file or the extension interface safe to use: the
// face name NUL-terminated with every unit after the NUL zero, height and
// width clamped to +-kMaxTextBitmapSide.
void sanitizeFontRecord(QxFontRecord& font);
// Byte-for-byte equality, face-name array included.
bool isSameFontRecord(const QxFontRecord& a, const QxFontRecord& b);
