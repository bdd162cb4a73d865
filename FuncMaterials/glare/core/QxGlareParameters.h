#pragma once
// The glare's parameter block: 13 packed little-endian bytes.
//   0 colour mode (byte: 0 add the colour, 1 mix towards it)
//   1 glare colour (32-bit colour value, red in the low byte)
//   5 size: diameter of the glow in pixels (float)
//   9 strength (float)
// A block shorter than 13 bytes reads as all defaults; a float that is not
// finite reads as its default.

#include <cstdint>

namespace glare {

struct QxGlareParameters {
    std::uint8_t mode = 0;
    std::uint32_t color = 0x00FFFFFFu;
    float size = 20.0f;
    float strength = 0.5f;
};

inline constexpr std::int32_t glareBlockSize = 13;

// The parameters stored in `block` of `size` bytes (defaults when shorter).
QxGlareParameters readGlareParameters(const void* block, std::int32_t size);

// Writes the 13 bytes of the block.
void writeGlareParameters(const QxGlareParameters& parameters, std::uint8_t* out);

// The strength as the effect and the animation read it: −1 … 1 in add mode
// (mode 0), 0 … 1 in any other mode.
float glareEffectiveStrength(const QxGlareParameters& parameters);

} // namespace glare
