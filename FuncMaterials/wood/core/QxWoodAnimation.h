#pragma once
// The wood's twelve animatable parameters.

#include "FuncMaterials/wood/core/QxWoodBlock.h"
#include "interfaces/QxPluginRecords.h"

#include <cstdint>
#include <span>

namespace wood {

inline constexpr std::int32_t woodAnimationParameterCount = 12;

const AnimParam* woodAnimationTable();

// The value(s) of parameter `index` (three for the colour); false outside
// the table.
bool getWoodAnimationValue(const QxWoodParams& params, std::int32_t index, double* values);

// Replaces the field of parameter `index`; only the colour is limited. False
// outside the table.
bool setWoodAnimationValue(QxWoodParams& params, std::int32_t index, const double* values);

// The wood's block as the frame's animation exports see it.
struct QxWoodLayout {
    using Params = QxWoodParams;
    static constexpr std::int32_t blockSize = woodBlockSize;
    static Params read(const void* data, std::int32_t size) { return readWoodBlock(data, size); }
    static void write(const Params& params, QxBlockWriter& out) { writeWoodBlock(params, out); }
    static bool getValue(const Params& params, std::int32_t index, double* out) {
        return getWoodAnimationValue(params, index, out);
    }
    static bool setValue(Params& params, std::int32_t index, const double* values) {
        return setWoodAnimationValue(params, index, values);
    }
    static std::span<const AnimParam> table() {
        return {woodAnimationTable(), static_cast<std::size_t>(woodAnimationParameterCount)};
    }
};

} // namespace wood
