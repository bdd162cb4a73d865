#pragma once
// The vapor's parameter block: 57 packed little-endian bytes. Blocks of 45 to
// 56 bytes predate the reference position; shorter ones hold nothing.

#include "FuncMaterials/frame/QxParameterBlock.h"

#include <cstdint>

namespace vapor {

struct QxVaporParams {
    float color[3] = {1.0f, 1.0f, 1.0f}; // 0..1
    float opacityChange = 0.1f;          // extinction per unit of density and length
    float lightInfluence = 0.2f;         // lit colour gathered per unit of density and length
    float stepLength = 0.5f;             // of the march
    float frequency = 0.4f;              // of the noise: 1 / turbulence size
    float strength = 1.0f;
    std::uint32_t layers = 2; // noise octaves
    float top = 0.8f;         // upper edge of the density ramp
    float bottom = -0.6f;     // lower edge, -1..1
    std::uint8_t castsShadow = 0;
    float reference[3] = {0.0f, 0.0f, 0.0f};
};

inline constexpr std::int32_t vaporBlockSize = 57;
// The size below which a block holds nothing (shadow rays ignore such blocks).
inline constexpr std::int32_t vaporFirstGroupSize = 45;

// Every field beyond `size` keeps its default; a float that is not finite
// reads as its default too, and the colour is held to 0..1. Never reads past
// `size`.
QxVaporParams readVaporParams(const void* data, std::int32_t size);

// Every field of the current layout (57 bytes).
void writeVaporParams(const QxVaporParams& params, QxBlockWriter& out);

} // namespace vapor
