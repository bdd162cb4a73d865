/*
 * Maps the glare's parameters to and from animation values by index. getValue and setValue switch
 * on the position of a row in the table, so the row order and both switches must change together.
 */
#include "FuncMaterials/glare/core/QxGlareAnimation.h"

#include <algorithm>
#include <iterator>

namespace glare {

namespace {

const AnimParam glareAnimParams[] = {
    {u"タイプ", 0, 0.0f, 1.0f},
    {u"色", 1, 0.0f, 1.0f},
    {u"半径", 0, 0.0f, 100.0f},
    {u"強さ", 0, 0.0f, 1.0f},
};

} // namespace

std::span<const AnimParam> QxGlareLayout::table() {
    return glareAnimParams;
}

bool QxGlareLayout::getValue(const Params& parameters, std::int32_t index, double* values) {
    switch (index) {
    case 0:
        values[0] = parameters.mode;
        return true;
    case 1:
        colorToAnimationValues(parameters.color, values);
        return true;
    case 2:
        values[0] = parameters.size;
        return true;
    case 3:
        // Answers a derived strength, while setValue writes the stored field itself.
        values[0] = glareEffectiveStrength(parameters);
        return true;
    default:
        return false;
    }
}

bool QxGlareLayout::setValue(Params& parameters, std::int32_t index, const double* values) {
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(glareAnimParams))) {
        return false;
    }
    // Happens whichever parameter is set: a stored strength of 3 becomes 1 even when only the
    // colour changes.
    parameters.strength = std::clamp(parameters.strength, -1.0f, 1.0f);
    switch (index) {
    case 0:
        parameters.mode = flagFromAnimationValue(values[0], true);
        break;
    case 1:
        parameters.color = colorFromAnimationValues(values);
        break;
    case 2:
        parameters.size = static_cast<float>(values[0]);
        break;
    // Only index 3 gets here, after the range test; a fifth table row without its own case would
    // overwrite the strength.
    default:
        parameters.strength = static_cast<float>(limitAnimationValue(values[0], 0.0, 1.0));
        break;
    }
    return true;
}

} // namespace glare
