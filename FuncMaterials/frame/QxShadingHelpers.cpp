/*
 * Computes interpolation, clamping, filtered pulses and noise sums in float arithmetic. The noise
 * helpers take their samples from hostSignedNoise, so without that service filteredNoise gives 0.5
 * and fractalNoiseSum 0.
 */
#include "FuncMaterials/frame/QxShadingHelpers.h"

#include "FuncMaterials/frame/QxPluginServices.h"

#include <cmath>

float lerp(float a, float b, float t) noexcept {
    return a + (b - a) * t;
}

float clamp(float x, float lo, float hi) noexcept {
    const float low = x < lo ? lo : x;
    return hi < low ? hi : low;
}

float smoothStep(float edge0, float edge1, float x) noexcept {
    // Equal edges make a plain step: one of the two tests catches every ordered x, so the division
    // by zero is not reached.
    if (x < edge0) {
        return 0.0f;
    }
    if (x >= edge1) {
        return 1.0f;
    }
    const float t = (x - edge0) / (edge1 - edge0);
    return t * t * (3.0f - 2.0f * t);
}

namespace {

// The integral of the pulse from 0 to t, in units of one period.
float pulseTrainIntegral(float t, float e) noexcept {
    // Each finished period adds 1 - e, the current one only what lies past e: t = 2.5, e = 0.25
    // gives 1.5 + 0.25 = 1.75.
    const float whole = std::floor(t);
    const float rest = t - whole - e;
    return (1.0f - e) * whole + (rest > 0.0f ? rest : 0.0f);
}

} // namespace

float filteredPulseTrain(float edge, float period, float x, float width) noexcept {
    const float w = width / period;
    const float e = edge / period;
    // Written as a negation so that a NaN width also lands here.
    if (!(std::fabs(w) > 0.0f) || !std::isfinite(w)) {
        // No window to average over: the pulse itself.
        const float t = x / period;
        return t - std::floor(t) >= e ? 1.0f : 0.0f;
    }
    // With edge 1, period 4, x 1 and width 2, the window runs from 0 to 0.5 and the answer is 0.25
    // / 0.5 = 0.5.
    const float x0 = x / period - w / 2.0f;
    const float x1 = x0 + w;
    return (pulseTrainIntegral(x1, e) - pulseTrainIntegral(x0, e)) / w;
}

float widthFade(float a, float b, float width) noexcept {
    return lerp(a, b, smoothStep(0.2f, 0.6f, width));
}

float filteredNoise(float x, float y, float z, float width) noexcept {
    return (widthFade(hostSignedNoise(x, y, z), 0.0f, width) + 1.0f) * 0.5f;
}

float fractalNoiseSum(float x, float y, float z, std::uint32_t octaves, float lacunarity,
                      float gain) noexcept {
    float sum = 0.0f;
    float amplitude = 1.0f;
    for (std::uint32_t i = 0; i < octaves; ++i) {
        sum = sum + amplitude * hostSignedNoise(x, y, z);
        amplitude = amplitude * gain;
        x = x * lacunarity;
        y = y * lacunarity;
        z = z * lacunarity;
    }
    return sum;
}
