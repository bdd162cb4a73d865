#pragma once
// The glare's animatable parameters ("タイプ", "色", "半径", "強さ") and its
// block layout as the frame's animation exports take it.

#include "FuncMaterials/frame/QxParameterBlock.h"
#include "FuncMaterials/glare/core/QxGlareParameters.h"
#include "interfaces/QxPluginRecords.h"

#include <cstdint>
#include <span>

namespace glare {

struct QxGlareLayout {
    using Params = QxGlareParameters;
    static constexpr std::int32_t blockSize = glareBlockSize;

    static Params read(const void* data, std::int32_t size) {
        return readGlareParameters(data, size);
    }
    static void write(const Params& parameters, QxBlockWriter& writer) {
        writeGlareParameters(parameters, writer.bytes());
    }
    // The value(s) of parameter `index` (three for the colour); false for an
    // index outside the table.
    static bool getValue(const Params& parameters, std::int32_t index, double* values);
    // Limits the stored strength to −1 … 1, then replaces the field of
    // parameter `index`; false (nothing changed) outside the table.
    static bool setValue(Params& parameters, std::int32_t index, const double* values);
    static std::span<const AnimParam> table();
};

} // namespace glare
