#pragma once
// The vapor's animatable parameters: 13 entries, read from and written into
// the working copy of a block.

#include "FuncMaterials/nebulo/core/QxVaporParams.h"
#include "interfaces/QxPluginRecords.h"

#include <cstdint>
#include <span>

namespace vapor {

inline constexpr std::int32_t vaporAnimParamCount = 13;

// The static table the animation editor lists.
const AnimParam* vaporAnimParams();

// Writes the value(s) of parameter `index` (three for the colour); an index
// outside the table writes nothing.
void getVaporAnimValue(const QxVaporParams& params, std::int32_t index, double* out);

// Replaces the field of parameter `index` from `values`; an index outside the
// table changes nothing.
void setVaporAnimValue(QxVaporParams& params, std::int32_t index, const double* values);

// The block layout as the frame's animation exports use it. The vapor
// answers true for every index: from 13 on a get writes nothing and a set
// changes no field but still rewrites the block at its current size.
struct QxVaporLayout {
    using Params = QxVaporParams;
    static constexpr std::int32_t blockSize = vaporBlockSize;
    static Params read(const void* data, std::int32_t size) { return readVaporParams(data, size); }
    static void write(const Params& params, QxBlockWriter& out) { writeVaporParams(params, out); }
    static bool getValue(const Params& params, std::int32_t index, double* out) {
        getVaporAnimValue(params, index, out);
        return true;
    }
    static bool setValue(Params& params, std::int32_t index, const double* values) {
        setVaporAnimValue(params, index, values);
        return true;
    }
    static std::span<const AnimParam> table() { return {vaporAnimParams(), vaporAnimParamCount}; }
    static bool acceptsIndex(std::int32_t) { return true; }
};

} // namespace vapor
