#pragma once
// The cloth's animatable parameters: the gloss width as the sharpness 0..1
// and the two term switches.

#include "FuncMaterials/cloth/core/QxClothBlock.h"
#include "interfaces/QxPluginRecords.h"

#include <cstdint>
#include <span>

namespace cloth {

inline constexpr std::int32_t clothAnimationParameterCount = 3;

const AnimParam* clothAnimationTable();

// The value(s) of parameter `index`; false for an index outside the table.
bool getClothAnimationValue(const QxClothParams& params, std::int32_t index, double* values);

// Replaces the field of parameter `index`; false for an index outside the table.
bool setClothAnimationValue(QxClothParams& params, std::int32_t index, const double* values);

// The sharpness the dialog and the animation editor show for a gloss width,
// and back (single-precision constants, the result a float).
float clothSharpnessOfGlossWidth(float glossWidth);
float clothGlossWidthOfSharpness(double sharpness);

// The cloth's block as the frame's animation exports see it.
struct QxClothLayout {
    using Params = QxClothParams;
    static constexpr std::int32_t blockSize = clothBlockSize;
    static Params read(const void* data, std::int32_t size) { return readClothBlock(data, size); }
    static void write(const Params& params, QxBlockWriter& out) { writeClothBlock(params, out); }
    static bool getValue(const Params& params, std::int32_t index, double* out) {
        return getClothAnimationValue(params, index, out);
    }
    static bool setValue(Params& params, std::int32_t index, const double* values) {
        return setClothAnimationValue(params, index, values);
    }
    static std::span<const AnimParam> table() {
        return {clothAnimationTable(), static_cast<std::size_t>(clothAnimationParameterCount)};
    }
};

} // namespace cloth
