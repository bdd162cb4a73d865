/*
 * Translates between the packed block and QxGlareParameters at the byte offsets 0, 1, 5 and 9,
 * which the reading and the writing side must share. Reading leaves a strength outside the usable
 * range as stored; only glareEffectiveStrength limits it.
 */
#include "FuncMaterials/glare/core/QxGlareParameters.h"

#include "FuncMaterials/frame/QxParameterBlock.h"

#include <algorithm>

namespace glare {

QxGlareParameters readGlareParameters(const void* block, std::int32_t size) {
    QxGlareParameters parameters;
    const QxBlockReader reader(block, size);
    if (!reader.covers(glareBlockSize)) {
        return parameters;
    }
    const QxGlareParameters defaults;
    parameters.mode = reader.byteAt(0);
    parameters.color = reader.colorAt(1);
    parameters.size = reader.floatAt(5, defaults.size);
    parameters.strength = reader.floatAt(9, defaults.strength);
    return parameters;
}

void writeGlareParameters(const QxGlareParameters& parameters, std::uint8_t* out) {
    QxBlockWriter writer(out);
    writer.putByte(0, parameters.mode);
    writer.putColor(1, parameters.color);
    writer.putFloat(5, parameters.size);
    writer.putFloat(9, parameters.strength);
}

float glareEffectiveStrength(const QxGlareParameters& parameters) {
    // A strength of −0.5 stays −0.5 in mode 0, where it subtracts the colour, but becomes 0 in
    // mode 1.
    const float low = parameters.mode == 0 ? -1.0f : 0.0f;
    return std::clamp(parameters.strength, low, 1.0f);
}

} // namespace glare
