/*
 * Implements the C functions that plug-ins call: noise, colour splines, lights, pixel size, memory
 * blocks and live previews. Most are thin wrappers that check pointers and pass the call to the
 * noise functions, the plug-in host state or the render scene context. They are noexcept, so an
 * exception that got out would end the program; calls that may throw are therefore caught here.
 * Light arrays and byte blocks pass to the plug-in, which gives them back through the matching
 * release function.
 */
#include "materials/plugins/services/QxHostServices.h"

#include "geometry/QxSignedNoise.h"
#include "materials/plugins/QxPluginHostState.h"
#include "render/engine/QxRenderSceneContext.h"
#include "interfaces/QxPluginRecords.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Uniform Catmull-Rom through P1 … P2 at f.
double catmullRom(double p0, double p1, double p2, double p3, double f) {
    // f = 0 gives p1 and f = 1 gives p2, so neighbouring segments meet at the keys. In between the
    // curve can overshoot: 0, 1, 1, 0 at f = 0.5 gives 1.125, which is why the result is clamped.
    return p1 + f * 0.5 * (p2 - p0) + f * f * (p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3) +
           f * f * f * (1.5 * p1 - 0.5 * p0 - 1.5 * p2 + 0.5 * p3);
}

float clampUnit(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

void splineOfMany(float* out, double t, const float* keys, std::int32_t n) {
    // Keys 0 and n - 1 repeated at the ends: m = n + 2 points, n - 1 segments.
    const auto key = [&](std::int32_t i) { return keys + 3 * std::clamp(i - 1, 0, n - 1); };
    const std::int32_t segments = n - 1;
    // With four keys and t = 0.5, b is 1.5, so c = 1 and f = 0.5: halfway between keys 1 and 2. At
    // t = 1, b is 3 but c stays at 2, so f = 1 ends on the last key.
    const double b = segments * t;
    const std::int32_t c = std::min(static_cast<std::int32_t>(b), segments - 1);
    const double f = b - c;
    for (int ch = 0; ch < 3; ++ch) {
        out[ch] =
            clampUnit(catmullRom(key(c)[ch], key(c + 1)[ch], key(c + 2)[ch], key(c + 3)[ch], f));
    }
}

} // namespace

extern "C" {

float kfm_signedNoise(float x, float y, float z) noexcept {
    return perlinNoise3(x, y, z);
}

// The kfb_ name of the same function.
__attribute__((alias("kfm_signedNoise"))) float kfb_signedNoise(float x, float y, float z) noexcept;

float kfm_signedCellNoise(std::int32_t x, std::int32_t y, std::int32_t z) noexcept {
    return static_cast<float>(signedCellNoise(x, y, z));
}

// The kfb_ name of the same function.
__attribute__((alias("kfm_signedCellNoise"))) float
kfb_signedCellNoise(std::int32_t x, std::int32_t y, std::int32_t z) noexcept;

void kfm_colorSpline(float* out, float t, const float* keys, std::int32_t n) noexcept {
    if (out == nullptr || keys == nullptr || n <= 0) {
        return;
    }
    const double s = t >= 0.0f ? std::min(static_cast<double>(t), 1.0) : 0.0; // NaN reads as 0
    // With one or two keys the result is not clamped, so key values outside 0 … 1 come through.
    // From three keys on it is.
    if (n == 1) {
        std::copy(keys, keys + 3, out);
    } else if (n == 2) {
        for (int ch = 0; ch < 3; ++ch) {
            out[ch] = static_cast<float>(keys[ch] * (1.0 - s) + keys[3 + ch] * s);
        }
    } else if (n == 3) {
        // The parabola through k0 at s = 0, k1 at s = 0.5 and k2 at s = 1. It can overshoot as
        // well: 0, 1, 1 at s = 0.75 gives 2.25 - 1.125 = 1.125, clamped to 1.
        for (int ch = 0; ch < 3; ++ch) {
            const double k0 = keys[ch];
            const double k1 = keys[3 + ch];
            const double k2 = keys[6 + ch];
            out[ch] = clampUnit(k0 + s * (4.0 * k1 - 3.0 * k0 - k2) +
                                s * s * (2.0 * k0 - 4.0 * k1 + 2.0 * k2));
        }
    } else {
        splineOfMany(out, s, keys, n);
    }
}

// The kfb_ name of the same function.
__attribute__((alias("kfm_colorSpline"))) void
kfb_colorSpline(float* out, float t, const float* keys, std::int32_t n) noexcept;

std::int32_t kfm_getLight(const float* point, float** colours, float** vectors, float** directions,
                          char** parallel, std::int32_t* count) noexcept {
    // Collected in locals first, so the arrays can still be freed if the plug-in did not pass all
    // four pointers.
    float* colourOut = nullptr;
    float* vectorOut = nullptr;
    float* directionOut = nullptr;
    char* parallelOut = nullptr;
    std::int32_t n = 0;
    if (point != nullptr) {
        try {
            n = getPluginLightsAtPoint(point, &colourOut, &vectorOut, &directionOut, &parallelOut);
        } catch (...) {
            // The locals are still null here, since getPluginLightsAtPoint hands its arrays over
            // after the last allocation has succeeded.
            n = 0; // no memory: no light rather than an exception in a plug-in
        }
    }
    // All four or none: with one pointer missing, the plug-in could not give that array back. The
    // pointers it did pass are then left unwritten.
    if (colours != nullptr && vectors != nullptr && directions != nullptr && parallel != nullptr) {
        *colours = colourOut;
        *vectors = vectorOut;
        *directions = directionOut;
        *parallel = parallelOut;
    } else {
        releasePluginLightData(colourOut, vectorOut, directionOut, parallelOut);
        n = 0;
    }
    // The count is optional, as the same number is returned.
    if (count != nullptr) {
        *count = n;
    }
    return n;
}

void kfm_releaseLightData(void* colours, void* vectors, void* directions, void* parallel) noexcept {
    releasePluginLightData(colours, vectors, directions, parallel);
}

float kfm_spotSize(const float* point, const float* /*unused*/) noexcept {
    // Without a point there is no distance to go by, so the base size is given.
    if (point == nullptr) {
        return static_cast<float>(renderSceneContext().getBaseSize());
    }
    return getPluginSpotSizeAtPoint(point);
}

float kfb_spotAngle() noexcept {
    return static_cast<float>(renderSceneContext().pixelAngle);
}

void* kfm_getBuffer(std::int32_t n) noexcept {
    if (n < 0) {
        return nullptr;
    }
    // The bytes are not initialised, so the plug-in must fill the block before reading it. n = 0
    // gives a non-null block of no bytes, which has to be released too.
    return new (std::nothrow) std::uint8_t[static_cast<std::size_t>(n)];
}

// The kfb_ name of the same function.
__attribute__((alias("kfm_getBuffer"))) void* kfb_getBuffer(std::int32_t n) noexcept;

void kfm_releaseBuffer(void* block) noexcept {
    // The cast restores the element type used in kfm_getBuffer; null does nothing.
    delete[] static_cast<std::uint8_t*>(block);
}

// The kfb_ name of the same function.
__attribute__((alias("kfm_releaseBuffer"))) void kfb_releaseBuffer(void* block) noexcept;

void kfm_updatePreview(void* data, std::int32_t size, std::int32_t effectIndex) noexcept {
    try {
        updateMaterialPreview(data, size, effectIndex);
    } catch (...) {
        // A failed preview draws nothing; the plug-in's dialog goes on.
    }
}

void kfb_updatePreview(void* data, std::int32_t size, std::int32_t index) noexcept {
    try {
        updateBackgroundPreview(data, size, index);
    } catch (...) {
        // As above.
    }
}
}
