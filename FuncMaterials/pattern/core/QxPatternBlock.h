#pragma once
// The parameter block of the checker and lattice plug-ins: 34 bytes, with
// an older 22-byte form without the offsets.
//   0 direction byte, 1 hole-mode byte, 2 colour, 6 mix, 10 size,
//   14 turbulence strength, 18 turbulence size, 22/26/30 offset X/Y/Z.
// The checker's direction is 0 X, 1 Y, 2 Z, 3 3D (default Z); the
// lattice's 0 X … 6 XYZ (default X).

#include "FuncMaterials/frame/QxParameterBlock.h"
#include "interfaces/QxPluginRecords.h"

#include <array>
#include <cstdint>
#include <span>

namespace pattern {

inline constexpr std::int32_t patternBlockSize = 34;
inline constexpr std::int32_t olderPatternBlockSize = 22;

struct PatternParams {
    std::uint8_t direction = 2;
    std::uint8_t holeMode = 0;
    std::uint32_t colour = 0;
    float mix = 1.0f;
    float size = 1.0f;
    float turbulence = 0.0f;
    float turbulenceSize = 1.0f;
    float offset[3] = {0.0f, 0.0f, 0.0f};
};

// Reads a block with the defaults (direction `defaultDirection`) for what
// lies beyond its size.
PatternParams readPatternBlock(const void* data, std::int32_t size,
                               std::uint8_t defaultDirection) noexcept;
void writePatternBlock(const PatternParams& params, QxBlockWriter& writer) noexcept;
// A complete block of the current layout, for a preview.
std::array<std::uint8_t, patternBlockSize> patternBlockBytes(const PatternParams& params) noexcept;

// The animatable parameters shared by both plug-ins, except the direction
// (index 0), whose scale each plug-in gives.
bool getPatternValue(const PatternParams& params, std::int32_t index, double* out) noexcept;
bool setPatternValue(PatternParams& params, std::int32_t index, const double* values) noexcept;

// The checker's block as the animation exports see it.
struct CheckerLayout {
    using Params = PatternParams;
    static constexpr std::int32_t blockSize = patternBlockSize;
    static constexpr std::uint8_t defaultDirection = 2;
    static Params read(const void* data, std::int32_t size) noexcept {
        return readPatternBlock(data, size, defaultDirection);
    }
    static void write(const Params& params, QxBlockWriter& writer) noexcept {
        writePatternBlock(params, writer);
    }
    // Direction × 1/3.
    static bool getValue(const Params& params, std::int32_t index, double* out) noexcept;
    // Below 0.25 X, below 0.5 Y, below 0.75 Z, else 3D.
    static bool setValue(Params& params, std::int32_t index, const double* values) noexcept;
    static std::span<const AnimParam> table() noexcept;
};

} // namespace pattern
