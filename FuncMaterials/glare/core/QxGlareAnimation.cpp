#include "FuncMaterials/glare/core/QxGlareAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

const AnimParam glareAnimParams[glareAnimationParameterCount] = {
    {u"タイプ", 0, 0.0f, 1.0f},
    {u"色", 1, 0.0f, 1.0f},
    {u"半径", 0, 0.0f, 100.0f},
    {u"強さ", 0, 0.0f, 1.0f},
};

// A colour component 0 … 1 as its byte: × 255, limited, truncated (NaN as 0).
std::uint32_t glareColorByte(double component) {
    const double scaled = component * 255.0;
    if (!(scaled > 0.0)) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min(scaled, 255.0));
}

} // namespace

const AnimParam* glareAnimationTable() {
    return glareAnimParams;
}

bool getGlareAnimationValue(const QxGlareParameters& parameters, int index, double* values) {
    switch (index) {
    case 0:
        values[0] = parameters.mode;
        return true;
    case 1:
        for (int k = 0; k < 3; ++k) {
            values[k] = static_cast<double>((parameters.color >> (8 * k)) & 0xFFu) / 255.0;
        }
        return true;
    case 2:
        values[0] = parameters.size;
        return true;
    case 3:
        values[0] = glareEffectiveStrength(parameters);
        return true;
    default:
        return false;
    }
}

bool setGlareAnimationValue(QxGlareParameters& parameters, int index, const double* values) {
    if (index < 0 || index >= glareAnimationParameterCount) {
        return false;
    }
    parameters.strength = std::clamp(parameters.strength, -1.0f, 1.0f);
    switch (index) {
    case 0:
        parameters.mode = values[0] >= 0.5 ? 1 : 0;
        break;
    case 1:
        parameters.color = glareColorByte(values[0]) | glareColorByte(values[1]) << 8 |
                           glareColorByte(values[2]) << 16;
        break;
    case 2:
        parameters.size = static_cast<float>(values[0]);
        break;
    default:
        parameters.strength = static_cast<float>(std::isnan(values[0]) ? 0.0
                                                 : std::clamp(values[0], 0.0, 1.0));
        break;
    }
    return true;
}
