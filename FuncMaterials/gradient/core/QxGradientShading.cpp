#include "FuncMaterials/gradient/core/QxGradientShading.h"

#include "FuncMaterials/frame/QxParameterBlock.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/QxShadingHelpers.h"
#include "FuncMaterials/gradient/core/QxGradientParameters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gradient {

namespace {

// Key j of the spline: list colour n − 1 − j, each byte / 256.
std::array<float, 3> gradientKey(const QxBackgroundRecord& record, std::uint32_t n,
                                 std::uint32_t j) {
    std::uint32_t color = 0;
    readGradientColor(record.block, static_cast<std::int32_t>(record.size), n - 1 - j, color);
    std::array<float, 3> key;
    colorToShadingFloats(color, key.data());
    return key;
}

// Repeat on with n ≥ 2 keys: a closed Catmull-Rom run through the keys, the
// keys padded cyclically (key n − 1, keys 0 … n − 1, keys 0 and 1).
void gradientRepeatedColor(const QxBackgroundRecord& record, std::uint32_t n, double t,
                           float out[3]) {
    float u = static_cast<float>(n) * static_cast<float>(t);
    // t is in 0 … 1 for any finite angle; a non-finite one starts the run.
    if (!(u >= 0.0f)) {
        u = 0.0f;
    }
    u = std::min(u, static_cast<float>(n));
    const std::uint32_t i = std::min(static_cast<std::uint32_t>(u), n - 1);
    const float f = u - static_cast<float>(i);
    const auto padded = [&](std::uint32_t p) {
        return gradientKey(record, n, p == 0 ? n - 1 : (p - 1) % n);
    };
    const std::array<float, 3> p0 = padded(i);
    const std::array<float, 3> p1 = padded(i + 1);
    const std::array<float, 3> p2 = padded(i + 2);
    const std::array<float, 3> p3 = padded(i + 3);
    for (int c = 0; c < 3; ++c) {
        const float a = p0[c], b = p1[c], d = p2[c], e = p3[c];
        const float value =
            b + f * (0.5f * (d - a) + f * ((a - 2.5f * b + 2.0f * d - 0.5f * e) +
                                           f * (1.5f * b - 0.5f * a - 1.5f * d + 0.5f * e)));
        out[c] = std::clamp(value, 0.0f, 1.0f);
    }
}

// The host's spline through all keys at t. The spline is local: with four or
// more keys only the four keys around t shape the colour, so the host is given
// just those four (the end keys repeated as the host repeats them) and the
// position inside their middle segment; a list of any length costs the same.
void gradientSplineColor(const QxBackgroundRecord& record, std::uint32_t n, double t,
                         float out[3]) {
    constexpr std::uint32_t windowKeys = 4;
    std::array<float, 3 * windowKeys> keys{};
    if (n < windowKeys) {
        for (std::uint32_t j = 0; j < n; ++j) {
            const std::array<float, 3> key = gradientKey(record, n, j);
            std::copy(key.begin(), key.end(), keys.begin() + 3 * j);
        }
        hostColorSpline(out, static_cast<float>(t), keys.data(), static_cast<std::int32_t>(n));
        return;
    }
    // The host's segment for t: the same single-precision t it would receive.
    const float single = static_cast<float>(t);
    const double s = single >= 0.0f ? std::min(static_cast<double>(single), 1.0) : 0.0;
    const std::uint32_t segments = n - 1;
    const double b = static_cast<double>(segments) * s;
    const std::uint32_t c = std::min(static_cast<std::uint32_t>(b), segments - 1);
    const double f = b - static_cast<double>(c);
    for (std::uint32_t j = 0; j < windowKeys; ++j) {
        // Padded key c + j is key c + j − 1, the end keys repeated.
        const std::int64_t k = std::clamp<std::int64_t>(std::int64_t(c) + j - 1, 0, n - 1);
        const std::array<float, 3> key = gradientKey(record, n, static_cast<std::uint32_t>(k));
        std::copy(key.begin(), key.end(), keys.begin() + 3 * j);
    }
    // Four keys make three segments; the window's segment is the middle one.
    const auto local = static_cast<float>((1.0 + f) / 3.0);
    hostColorSpline(out, local, keys.data(), static_cast<std::int32_t>(windowKeys));
}

} // namespace

void shadeGradientBackground(QxBackgroundRecord& record) {
    const auto size = static_cast<std::int32_t>(record.size);
    const QxGradientHeader header = readGradientHeader(record.block, size);
    const std::uint32_t n = header.colorCount;
    if (size >= gradientHeaderSize &&
        gradientHeaderSize + 3 * static_cast<std::int64_t>(n) > static_cast<std::int64_t>(size)) {
        return; // the count promises more colours than the block holds
    }
    const float range = header.endAngle - header.startAngle;
    if (std::fabs(range) < 0.00001f) {
        return;
    }
    const double x = record.rayDirection[0];
    const double y = record.rayDirection[1];
    const double z = std::clamp(record.rayDirection[2], -1.0, 1.0);
    if ((z >= 0.0 && !header.upper) || (z < 0.0 && !header.lower)) {
        return;
    }
    const float spot = hostSpotAngle();
    double angle = std::asin(z) * 57.29577951;
    const float turbulenceSize = std::max(header.turbulenceSize, 0.001f);
    if (header.turbulence > 0.0001f) {
        const float k = 0.35f / turbulenceSize;
        const float noise = filteredNoise(static_cast<float>(k * x), static_cast<float>(k * y),
                                          static_cast<float>(k * z), k * spot);
        angle += (noise - 0.5f) * header.turbulence * 15.0f;
    }
    double t = (angle - header.startAngle) / static_cast<double>(range);

    float color[3] = {0.0f, 0.0f, 0.0f};
    if (header.repeat) {
        t = t - std::floor(t);
    }
    // A disturbance beyond the float range leaves no position: the start's.
    if (std::isnan(t)) {
        t = 0.0;
    }
    if (header.repeat) {
        if (n >= 2) {
            gradientRepeatedColor(record, n, t, color);
        } else {
            gradientSplineColor(record, n, t, color);
        }
    } else {
        gradientSplineColor(record, n, std::clamp(t, 0.0, 1.0), color);
    }
    for (int c = 0; c < 3; ++c) {
        record.color[c] = header.mix * color[c] + (1.0f - header.mix) * record.color[c];
    }
}

} // namespace gradient
