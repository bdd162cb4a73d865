#pragma once
// One texel of a figure's texture as the ray primitives read it at a hit:
// the sample, the key-colour test and the colour scaled by the texture's
// strength.

#include "figures/materials/QxTexture.h"

#include <cstdint>

struct QxTexel {
    std::uint8_t rgb[3] = {0, 0, 0};
    std::uint8_t alpha = 255;

    int sum() const { return rgb[0] + rgb[1] + rgb[2]; }
    // Blue * 65536 + green * 256 + red (blue most significant).
    std::uint32_t packed() const { return rgb[0] + 256u * rgb[1] + 65536u * rgb[2]; }
};

// The texel at the texture point (s, t); a filtered sample reads the alpha
// too, an unfiltered one leaves it at 255.
inline QxTexel sampleTexel(const QxTexture& texture, double s, double t, bool filtered) {
    QxTexel texel;
    if (filtered) {
        texture.sampleFiltered(s, t, texture.interpolation, texel.rgb[0], texel.rgb[1],
                               texel.rgb[2], texel.alpha);
    } else {
        texture.sample(s, t, texture.interpolation, texel.rgb[0], texel.rgb[1], texel.rgb[2]);
    }
    return texel;
}

// Whether the texel is the texture's transparent (key) colour, while that is on.
inline bool isKeyColourTexel(const QxTexture& texture, const QxTexel& texel) {
    return texture.transparentColorOn && texel.rgb[0] == texture.transparentColor[0] &&
           texel.rgb[1] == texture.transparentColor[1] &&
           texel.rgb[2] == texture.transparentColor[2];
}

// The texel's colour times the texture's strength, each byte over 255 (the
// float value of 1/255).
inline void scaledTexelColour(const QxTexture& texture, const QxTexel& texel, float out[3]) {
    constexpr double texelScale = 0.003921568859368563;
    for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<float>(texture.strength * texelScale * texel.rgb[c]);
    }
}
