/*
 * Converts between three float components and one packed integer, eight bits each, with the first
 * component in the lowest byte.
 */
#include "view/QxDisplayCommandForms.h"

#include <algorithm>

std::uint32_t packBackgroundColour(const float rgb[3]) {
    std::uint32_t colour = 0;
    for (int i = 0; i < 3; ++i) {
        const float c = std::clamp(rgb[i], 0.0f, 1.0f);
        // 0.5 gives 127.5, which is kept as 127.
        const auto byte = static_cast<std::uint32_t>(c * 255.0f);
        colour |= byte << (8 * i);
    }
    return colour;
}

void unpackBackgroundColour(std::uint32_t colour, float rgb[3]) {
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<float>((colour >> (8 * i)) & 0xFFu) / 255.0f;
}
