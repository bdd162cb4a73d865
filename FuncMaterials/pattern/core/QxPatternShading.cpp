/*
 * Computes how strongly the pattern acts at a hit and applies that to the host's record. A hit is
 * moved into pattern space, displaced by turbulence, cut into cells along each axis and folded
 * into one value, which then makes a hole or blends colours. View rays and light crossings share
 * all steps up to that value, so both see the same cells. The parameters are read from the block
 * anew on each call.
 */
#include "FuncMaterials/pattern/core/QxPatternShading.h"

#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/QxShadingHelpers.h"

namespace pattern {

PatternSample patternSampleOf(const QxShadingRecord& head, const double hitPoint[3],
                              PatternOrigin origin, const PatternParams& params) noexcept {
    double p[3] = {hitPoint[0], hitPoint[1], hitPoint[2]};
    if (head.hasTransform != 0) {
        const double* m = head.patternMatrix;
        double q[3];
        for (int i = 0; i < 3; ++i) {
            // Each row of the 3×4 matrix needs all three old coordinates, so the results collect
            // in q before p is overwritten.
            q[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
        }
        p[0] = q[0];
        p[1] = q[1];
        p[2] = q[2];
    }
    PatternSample sample;
    // The filter width is taken at the transformed point, before the origin and offset are
    // subtracted.
    sample.spot = hostSpotSize(static_cast<float>(p[0]), static_cast<float>(p[1]),
                               static_cast<float>(p[2]), 0.0f, 0.0f, 0.0f);
    double o[3];
    for (int i = 0; i < 3; ++i) {
        if (origin == PatternOrigin::boxCentre) {
            o[i] = static_cast<float>((head.boxMin[i] + head.boxMax[i]) * 0.5);
        } else {
            o[i] = head.boxMin[i] + static_cast<double>(0.00001f);
        }
    }
    sample.x = static_cast<float>(p[0] - o[0] - static_cast<double>(params.offset[0]));
    sample.y = static_cast<float>(p[1] - o[1] - static_cast<double>(params.offset[1]));
    sample.z = static_cast<float>(p[2] - o[2] - static_cast<double>(params.offset[2]));
    return sample;
}

float PatternCells::pulse(float a) const noexcept {
    // Dividing by s turns the coordinate into cell units, and the period of 2 covers one even and
    // one odd cell. With size 10, coordinate 15 becomes 1.5, in cell 1, and gives about 1.
    return filteredPulseTrain(1.0f, 2.0f, a / s, w);
}

PatternCells patternCellsOf(const PatternParams& params, const PatternSample& sample) noexcept {
    PatternCells c;
    c.x = sample.x;
    c.y = sample.y;
    c.z = sample.z;
    c.s = params.size > 0.001f ? params.size : 0.001f;
    const float t = params.turbulenceSize > 0.001f ? params.turbulenceSize : 0.001f;
    if (params.turbulence > 0.0001f) {
        // The noise frequency falls as the cells grow, so the distortion scales with the pattern:
        // size 10 and turbulence size 1 give 0.035.
        const float k = 0.35f / (t * c.s);
        const float a = c.x * k;
        const float b = c.y * k;
        const float cz = c.z * k;
        const float d = sample.spot * k;
        // Uses the raw size, not c.s, so a size of 0 gives no displacement. Turbulence 0.2 with
        // size 10 gives 30, and a noise value of 0.6 then moves the point by 3.
        const float h = 15.0f * params.turbulence * params.size;
        const float dx = filteredNoise(a, b, cz, d) - 0.5f;
        // The shifted sample points give each axis its own displacement. All three are computed
        // before any coordinate changes.
        const float dy = filteredNoise(a, b + 1.17f * k, cz, d) - 0.5f;
        const float dz = filteredNoise(a, b, cz + 1.31f * k, d) - 0.5f;
        c.x = c.x + h * dx;
        c.y = c.y + h * dy;
        c.z = c.z + h * dz;
    }
    c.w = 0.5f * sample.spot / c.s;
    return c;
}

namespace {

// Two pulses summed: 1 on cells of equal parity, 0 on the others.
float foldTwoPulses(float v) noexcept {
    return v > 1.0f ? v - 1.0f : 1.0f - v;
}

} // namespace

float checkerValue(const PatternParams& params, const PatternSample& sample) noexcept {
    const PatternCells c = patternCellsOf(params, sample);
    switch (params.direction) {
    case 0:
        return foldTwoPulses(c.pulse(c.y) + c.pulse(c.z));
    case 1:
        return foldTwoPulses(c.pulse(c.z) + c.pulse(c.x));
    case 2:
        return foldTwoPulses(c.pulse(c.x) + c.pulse(c.y));
    case 3: {
        // The sum counts the odd cell indices, and the folds below give 1 for 0 or 2 and 0 for 1
        // or 3. Cells (1, 1, 0) add up to 2, so the result is 3 − 2 = 1. Filtered sums in between
        // are interpolated linearly.
        const float v = c.pulse(c.x) + c.pulse(c.y) + c.pulse(c.z);
        if (v < 1.0f) {
            return 1.0f - v;
        }
        return v < 2.0f ? v - 1.0f : 3.0f - v;
    }
    default:
        // With 0 the shading functions make no hole and keep the surface's own colours.
        return 0.0f;
    }
}

namespace {

// diffuse and ambient = u·colour + (1 − u)·own, colour bytes × 1/256.
void blendPatternColour(float* ambient, float* diffuse, std::uint32_t colourValue,
                        float u) noexcept {
    float colour[3];
    colorToShadingFloats(colourValue, colour);
    for (int i = 0; i < 3; ++i) {
        diffuse[i] = u * colour[i] + (1.0f - u) * diffuse[i];
        ambient[i] = u * colour[i] + (1.0f - u) * ambient[i];
    }
}

} // namespace

void shadePatternCross(QxCrossMaterialRecord& record, const PatternParams& params,
                       float value) noexcept {
    const float v = clamp(value, 0.0f, 1.0f);
    if (params.holeMode != 0) {
        // The hole field is written either way, so a value of 0.5 or less clears it.
        record.hole = v > 0.5f ? 1 : 0;
        return;
    }
    // A value of 0.8 with mix 0.5 gives a weight of 0.4: 40% pattern colour, 60% own colour.
    blendPatternColour(record.ambient, record.diffuse, params.colour, v * params.mix);
}

void shadePatternLightCross(QxLightCrossRecord& record, const PatternParams& params,
                            float value) noexcept {
    if (params.holeMode != 0) {
        // Below the threshold the record stays untouched. The limit equals that of
        // shadePatternCross, so light passes where a view ray finds a hole.
        if (value > 0.5f) {
            record.filterColor[0] = 1.0f;
            record.filterColor[1] = 1.0f;
            record.filterColor[2] = 1.0f;
            record.opacity = 0.0;
        }
        return;
    }
    blendPatternColour(record.ambient, record.filterColor, params.colour, value * params.mix);
}

void checkerCrossMaterial(QxCrossMaterialRecord& record) noexcept {
    const PatternParams params = CheckerLayout::read(record.head.block, record.head.size);
    const PatternSample sample =
        patternSampleOf(record.head, record.hitPoint, PatternOrigin::boxCentre, params);
    shadePatternCross(record, params, checkerValue(params, sample));
}

void checkerLightCross(QxLightCrossRecord& record) noexcept {
    const PatternParams params = CheckerLayout::read(record.head.block, record.head.size);
    const PatternSample sample =
        patternSampleOf(record.head, record.hitPoint, PatternOrigin::boxCentre, params);
    shadePatternLightCross(record, params, checkerValue(params, sample));
}

} // namespace pattern
