#pragma once
// The wood's parameter block: 39 bytes, packed little-endian. Older blocks of
// 29, 33 and 38 bytes hold the first groups; under 29 bytes all defaults.
//   0 byte direction (0 X, 1 Y, 2 Z)     1 colour (red in the low byte)
//   5 mix   9 size   13 turbulence strength   17 turbulence size
//  21 offset 1   25 offset 2                  (floats; group of 29 bytes)
//  29 uint32 ring profile (0 sine, 1 triangle, 2 quadratic)    (33 bytes)
//  33 byte relief on   34 float relief depth                   (38 bytes)
//  38 byte relief kind (0 normal change, 1 displacement)       (39 bytes)

#include "FuncMaterials/frame/QxParameterBlock.h"

#include <cstdint>

namespace wood {

inline constexpr std::int32_t woodBlockSize = 39;
inline constexpr std::int32_t woodFirstGroupEnd = 29;

struct QxWoodParams {
    std::uint8_t direction = 2;
    std::uint32_t color = 0;
    float mix = 1.0f;
    float size = 1.0f;
    float turbulence = 0.0f;
    float turbulenceSize = 1.0f;
    float offset1 = 0.0f;
    float offset2 = 0.0f;
    std::uint32_t profile = 2;
    std::uint8_t reliefOn = 0;
    float depth = 1.0f;
    std::uint8_t reliefKind = 0;
};

// Reads the groups the size holds; a non-finite float reads as its default.
QxWoodParams readWoodBlock(const void* block, std::int32_t size);

// Writes every field of the current layout.
void writeWoodBlock(const QxWoodParams& params, QxBlockWriter& out);

} // namespace wood
