#pragma once
// The angulet's animatable parameters: 11 entries.

#include "FuncMaterials/angulet/core/QxAnguletParams.h"
#include "interfaces/QxPluginRecords.h"

#include <cstdint>
#include <span>

namespace angulet {

inline constexpr std::int32_t anguletAnimParamCount = 11;

const AnimParam* anguletAnimParams();

// False (nothing written or changed) for an index outside the table.
bool getAnguletAnimValue(const QxAnguletParams& params, std::int32_t index, double* out);
bool setAnguletAnimValue(QxAnguletParams& params, std::int32_t index, const double* values);

// The block layout as the frame's animation exports use it.
struct QxAnguletLayout {
    using Params = QxAnguletParams;
    static constexpr std::int32_t blockSize = anguletBlockSize;
    static Params read(const void* data, std::int32_t size) {
        return readAnguletParams(data, size);
    }
    static void write(const Params& params, QxBlockWriter& out) { writeAnguletParams(params, out); }
    static bool getValue(const Params& params, std::int32_t index, double* out) {
        return getAnguletAnimValue(params, index, out);
    }
    static bool setValue(Params& params, std::int32_t index, const double* values) {
        return setAnguletAnimValue(params, index, values);
    }
    static std::span<const AnimParam> table() {
        return {anguletAnimParams(), anguletAnimParamCount};
    }
};

} // namespace angulet
