#pragma once
// The lattice plug-in's differences from the checker: its directions
// (0 X, 1 Y, 2 Z, 3 XY, 4 YZ, 5 ZX, 6 XYZ; default X), its value (the
// product of the chosen axes' pulses), its origin at the box's minimum
// corner and the direction's animation scale.

#include "FuncMaterials/pattern/core/QxPatternBlock.h"
#include "FuncMaterials/pattern/core/QxPatternShading.h"

namespace lattice {

inline constexpr std::uint8_t latticeDefaultDirection = 0;

// Near 1 where every chosen coordinate has an odd cell index; 0 for a
// direction byte above 6.
float latticeValue(const pattern::PatternParams& params,
                   const pattern::PatternSample& sample) noexcept;

struct LatticeLayout {
    using Params = pattern::PatternParams;
    static constexpr std::int32_t blockSize = pattern::patternBlockSize;
    static Params read(const void* data, std::int32_t size) noexcept {
        return pattern::readPatternBlock(data, size, latticeDefaultDirection);
    }
    static void write(const Params& params, QxBlockWriter& writer) noexcept {
        pattern::writePatternBlock(params, writer);
    }
    // Direction × 1/6.
    static bool getValue(const Params& params, std::int32_t index, double* out) noexcept;
    // Direction k − 1 for the first k in 1 … 6 with k/7 above the value, else 6.
    static bool setValue(Params& params, std::int32_t index, const double* values) noexcept;
    static std::span<const AnimParam> table() noexcept;
};

// The lattice's two shading entry points on their records.
void latticeCrossMaterial(QxCrossMaterialRecord& record) noexcept;
void latticeLightCross(QxLightCrossRecord& record) noexcept;

} // namespace lattice
