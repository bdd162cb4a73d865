#pragma once
// A text rendered into coverage bytes (0..255 per texel, rows from the
// bottom), drawn as an alpha-only texture in the figure's colour and sampled
// by picking and rendering. Both sides are powers of two.

#include <cstdint>
#include <vector>

class QxGlyphTexture {
public:
    // Throws std::invalid_argument unless width and height are powers of two
    // (0 included); bytes, when not empty, must hold width x height values.
    QxGlyphTexture(unsigned width, unsigned height, std::vector<std::uint8_t> bytes);
    virtual ~QxGlyphTexture() = default;
    QxGlyphTexture(const QxGlyphTexture&) = delete;
    QxGlyphTexture& operator=(const QxGlyphTexture&) = delete;

    // Loads the bytes as level 0 of the bound GL_TEXTURE_2D (GL_ALPHA).
    virtual void upload() const;
    // Always true: binding a glyph texture turns the alpha test on.
    virtual bool hasAlpha() const { return true; }

    // Whether the text covers (u, v), both wrapped into [0, 1): coverage
    // above 128, bilinear when interpolate is set.
    bool isOpaqueAt(double u, double v) const;

    unsigned getWidth() const noexcept { return width; }
    unsigned getHeight() const noexcept { return height; }
    const std::vector<std::uint8_t>& getBytes() const noexcept { return bytes; }
    // Texel (x, y), y counted from the bottom row.
    std::uint8_t texel(unsigned x, unsigned y) const { return bytes[x + width * y]; }

    bool interpolate = false;

private:
    std::vector<std::uint8_t> bytes;
    unsigned width;
    unsigned height;
};
