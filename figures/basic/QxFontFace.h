#pragma once
// A font record opened for measuring, rendering and outlining: fontconfig
// picks the face file (face name, weight, italic, Japanese for the Shift-JIS
// character set), FreeType sizes it. Lengths are pixels of the font (the
// text figure's font units), y pointing up for outlines.
//
// Each thread has its own FreeType library; a face is opened per object and
// used by one thread only.

#include "figures/basic/QxFontRecord.h"

#include <cstdint>
#include <string>
#include <vector>

struct QxGlyphMetrics {
    double advance = 0.0;
    // ABC widths: left bearing, ink width, advance - a - b.
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

// One edge of a glyph contour: a straight line or a cubic Bezier (c1, c2).
struct QxGlyphEdge {
    bool cubic = false;
    double c1x = 0.0, c1y = 0.0, c2x = 0.0, c2y = 0.0;
    double x = 0.0, y = 0.0;
};

// A closed contour: its last edge ends at the start point.
struct QxGlyphContour {
    double startX = 0.0;
    double startY = 0.0;
    std::vector<QxGlyphEdge> edges;
};

// Coverage of one glyph, rows from the top.
struct QxGlyphBitmap {
    int width = 0;
    int rows = 0;
    int left = 0; // pen to the first column
    int top = 0;  // baseline to the first row, upwards
    std::vector<std::uint8_t> coverage;
};

// The face file fontconfig chooses for the record; false when none is found.
bool findFontFile(const QxFontRecord& font, std::string& path, int& faceIndex);

// The characters of a UTF-16 string (unpaired surrogates kept as they are).
std::u32string toCodePoints(const std::u16string& text);

class QxFontFace {
public:
    explicit QxFontFace(const QxFontRecord& font);
    ~QxFontFace();
    QxFontFace(const QxFontFace&) = delete;
    QxFontFace& operator=(const QxFontFace&) = delete;

    bool isValid() const noexcept { return face != nullptr; }
    // The distance between baselines of consecutive lines.
    double getLineHeight() const noexcept { return lineHeight; }
    double getAscender() const noexcept { return ascender; }
    // Below the baseline: zero or negative.
    double getDescender() const noexcept { return descender; }

    // False (zeros) when the character cannot be loaded.
    bool getGlyphMetrics(char32_t ch, QxGlyphMetrics& out);
    // Appends the character's contours with the pen at (penX, baselineY);
    // quadratic edges are raised exactly to cubic ones.
    bool getGlyphOutline(char32_t ch, double penX, double baselineY,
                         std::vector<QxGlyphContour>& out);
    // Anti-aliased coverage of the character.
    bool renderGlyph(char32_t ch, QxGlyphBitmap& out);

private:
    bool load(char32_t ch, int flags);

    void* face = nullptr; // FT_Face
    double lineHeight = 0.0;
    double ascender = 0.0;
    double descender = 0.0;
};
