/*
 * Multiplies the pulses of one, two or three axes into a periodic pattern value and hands that
 * value to the shared pattern shaders. Both shading entry points take the same path: decode the
 * block, map the hit point with the box's minimum corner as origin, evaluate, shade. For
 * animation, index 0 is converted here between direction and a 0 to 1 value, and the other indices
 * go to the shared pattern code.
 */
#include "FuncMaterials/lattice/core/QxLatticePattern.h"

namespace lattice {

float latticeValue(const pattern::PatternParams& params,
                   const pattern::PatternSample& sample) noexcept {
    const pattern::PatternCells c = pattern::patternCellsOf(params, sample);
    switch (params.direction) {
    case 0:
        return c.pulse(c.x);
    case 1:
        return c.pulse(c.y);
    case 2:
        return c.pulse(c.z);
    case 3:
        return c.pulse(c.x) * c.pulse(c.y);
    case 4:
        return c.pulse(c.y) * c.pulse(c.z);
    case 5:
        return c.pulse(c.z) * c.pulse(c.x);
    case 6: {
        const float xy = c.pulse(c.x) * c.pulse(c.y);
        return xy * c.pulse(c.z);
    }
    default:
        return 0.0f;
    }
}

bool LatticeLayout::getValue(const Params& params, std::int32_t index, double* out) noexcept {
    if (index == 0) {
        // Direction 3 reads as 0.5 and direction 6 as 1.
        out[0] = params.direction * (1.0 / 6.0);
        return true;
    }
    return pattern::getPatternValue(params, index, out);
}

bool LatticeLayout::setValue(Params& params, std::int32_t index, const double* values) noexcept {
    if (index == 0) {
        // Seven equal bins undo the scale of getValue: for 0.5 the first bound above is 4/7, about
        // 0.571, which gives direction 3. Below 1/7, negatives included, the result is 0. From 6/7
        // up no bound matches and 6 stays, as it does for NaN.
        std::uint8_t direction = 6;
        for (int k = 1; k <= 6; ++k) {
            if (static_cast<double>(k) / 7.0 > values[0]) {
                direction = static_cast<std::uint8_t>(k - 1);
                break;
            }
        }
        params.direction = direction;
        return true;
    }
    return pattern::setPatternValue(params, index, values);
}

std::span<const AnimParam> LatticeLayout::table() noexcept {
    return pattern::CheckerLayout::table();
}

void latticeCrossMaterial(QxCrossMaterialRecord& record) noexcept {
    const auto params = LatticeLayout::read(record.head.block, record.head.size);
    const auto sample = pattern::patternSampleOf(record.head, record.hitPoint,
                                                 pattern::PatternOrigin::boxMinimum, params);
    pattern::shadePatternCross(record, params, latticeValue(params, sample));
}

void latticeLightCross(QxLightCrossRecord& record) noexcept {
    const auto params = LatticeLayout::read(record.head.block, record.head.size);
    const auto sample = pattern::patternSampleOf(record.head, record.hitPoint,
                                                 pattern::PatternOrigin::boxMinimum, params);
    pattern::shadePatternLightCross(record, params, latticeValue(params, sample));
}

} // namespace lattice
