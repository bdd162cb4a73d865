#pragma once
// The angulet's parameter block: 26 packed little-endian bytes, or the older
// 8-byte layout (transparency and exponent) that earlier documents carry.

#include "FuncMaterials/frame/QxParameterBlock.h"

#include <cstdint>

namespace angulet {

struct QxAnguletParams {
    bool colorOn = false;
    bool emissionOn = false;
    bool reflectanceOn = false;
    bool transparencyOn = true;
    std::uint32_t color = 0;     // target colour, red in the low byte
    std::uint32_t emission = 0;  // target emission colour
    float reflectance = 1.0f;    // target reflectance
    float opacity = 0.0f;        // target opacity (1 − transparency)
    std::uint8_t direction = 1;  // 0 towards the perpendicular, 1 towards the parallel
    std::uint8_t changeType = 1; // 0 linear, 1 exponential
    float exponent = 1.0f;
};

inline constexpr std::int32_t anguletBlockSize = 26;
inline constexpr std::int32_t anguletLegacySize = 8;

// Exactly 8 bytes: the older layout; 26 or more: the current one; any other
// size: all defaults. A float that is not finite reads as its default.
QxAnguletParams readAnguletParams(const void* data, std::int32_t size);

// Every field of the current layout (26 bytes).
void writeAnguletParams(const QxAnguletParams& params, QxBlockWriter& out);

} // namespace angulet
