#pragma once
// The gradient's parameter block: a 27-byte header and three bytes per colour.
//   0 upper hemisphere on (byte), 1 lower hemisphere on, 2 repeat
//   3 start angle, 7 end angle (float, degrees of elevation)
//   11 mix, 15 turbulence, 19 turbulence size (float)
//   23 colour count n (32-bit unsigned)
//   27 n colours, red, green, blue bytes each, in list order
// A block shorter than 27 bytes reads as the defaults with two colours,
// near-white at the start angle and black at the end angle. A float that is
// not finite reads as its default.

#include <cstdint>
#include <vector>

namespace gradient {

struct QxGradientHeader {
    bool upper = true;
    bool lower = true;
    bool repeat = false;
    float startAngle = -90.0f;
    float endAngle = 90.0f;
    float mix = 1.0f;
    float turbulence = 0.0f;
    float turbulenceSize = 1.0f;
    std::uint32_t colorCount = 2;
};

inline constexpr std::int32_t gradientHeaderSize = 27;

// The header of `block` (defaults when shorter than 27 bytes).
QxGradientHeader readGradientHeader(const void* block, std::int32_t size);

// Colour k of the list as a colour value (red in the low byte) for k below
// the count; the defaults' colours when the block has no header. False when
// the block ends before the colour's three bytes.
bool readGradientColor(const void* block, std::int32_t size, std::uint32_t k, std::uint32_t& color);

// The colours of the list that the block holds completely, up to its count
// (for the dialog).
std::vector<std::uint32_t> readGradientColors(const void* block, std::int32_t size);

// The block of 27 + 3·n bytes of the header (its count replaced by the list's
// length) and the colours.
std::vector<std::uint8_t> writeGradientBlock(const QxGradientHeader& header,
                                             const std::vector<std::uint32_t>& colors);

} // namespace gradient
