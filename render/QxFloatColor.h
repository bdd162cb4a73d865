#pragma once
// Colour of the renderer's scene: red, green and blue as floats in 0..1.

#include <cstdint>

class QxFloatColor {
public:
    QxFloatColor() = default;
    QxFloatColor(float r, float g, float b) : red(r), green(g), blue(b) {}
    // From three bytes red, green, blue (0..255): each becomes byte / 255.
    explicit QxFloatColor(const std::uint8_t* bytes);

    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};
