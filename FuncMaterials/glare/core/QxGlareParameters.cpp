#include "FuncMaterials/glare/core/QxGlareParameters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

float glareReadFloat(const std::uint8_t* bytes, float fallback) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return std::isfinite(value) ? value : fallback;
}

} // namespace

QxGlareParameters readGlareParameters(const void* block, std::int32_t size) {
    QxGlareParameters parameters;
    if (block == nullptr || size < glareBlockSize) {
        return parameters;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    parameters.mode = bytes[0];
    parameters.color = static_cast<std::uint32_t>(bytes[1]) |
                       static_cast<std::uint32_t>(bytes[2]) << 8 |
                       static_cast<std::uint32_t>(bytes[3]) << 16 |
                       static_cast<std::uint32_t>(bytes[4]) << 24;
    const QxGlareParameters defaults;
    parameters.size = glareReadFloat(bytes + 5, defaults.size);
    parameters.strength = glareReadFloat(bytes + 9, defaults.strength);
    return parameters;
}

void writeGlareParameters(const QxGlareParameters& parameters, std::uint8_t* out) {
    out[0] = parameters.mode;
    for (int k = 0; k < 4; ++k) {
        out[1 + k] = static_cast<std::uint8_t>(parameters.color >> (8 * k));
    }
    std::memcpy(out + 5, &parameters.size, sizeof(float));
    std::memcpy(out + 9, &parameters.strength, sizeof(float));
}

float glareEffectiveStrength(const QxGlareParameters& parameters) {
    const float low = parameters.mode == 0 ? -1.0f : 0.0f;
    return std::clamp(parameters.strength, low, 1.0f);
}
