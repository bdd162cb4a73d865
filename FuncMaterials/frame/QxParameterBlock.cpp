/*
 * The parts of the block access that are not inline: the checked float read, the replacement of a
 * block whose size is not current, and the conversions between colour bytes and floating-point
 * values.
 */
#include "FuncMaterials/frame/QxParameterBlock.h"

#include "FuncMaterials/frame/QxPluginServices.h"

#include <cmath>

float QxBlockReader::floatAt(std::size_t offset, float fallback) const noexcept {
    const float v = loadBlockFloat(bytes_, offset);
    return std::isfinite(v) ? v : fallback;
}

std::uint8_t* writableBlock(void** data, std::int32_t* size, std::int32_t currentSize) noexcept {
    if (*size == currentSize && *data != nullptr) {
        return static_cast<std::uint8_t*>(*data);
    }
    // Nothing is copied from the old block, so the caller must decode it before this call and
    // write every field afterwards, as setAnimationParameterValues does.
    void* fresh = hostGetBuffer(currentSize);
    if (fresh == nullptr) {
        return nullptr;
    }
    if (*size != 0 && *data != nullptr) {
        hostReleaseBuffer(*data);
    }
    *data = fresh;
    *size = currentSize;
    return static_cast<std::uint8_t*>(fresh);
}

void colorToShadingFloats(std::uint32_t c, float out[3]) noexcept {
    constexpr float scale = 1.0f / 256.0f;
    out[0] = static_cast<float>(colorRed(c)) * scale;
    out[1] = static_cast<float>(colorGreen(c)) * scale;
    out[2] = static_cast<float>(colorBlue(c)) * scale;
}

void colorToAnimationValues(std::uint32_t c, double out[3]) noexcept {
    out[0] = colorRed(c) / 255.0;
    out[1] = colorGreen(c) / 255.0;
    out[2] = colorBlue(c) / 255.0;
}

namespace {

// Truncates instead of rounding: 0.5 scales to 127.5 and gives 127. The limits come before the
// cast, so it never sees a value outside the byte range.
std::uint8_t animationColorByte(double v) noexcept {
    const double scaled = v * 255.0;
    if (!(scaled > 0.0)) {
        return 0;
    }
    return scaled >= 255.0 ? 255 : static_cast<std::uint8_t>(scaled);
}

} // namespace

std::uint32_t colorFromAnimationValues(const double values[3]) noexcept {
    return packColor(animationColorByte(values[0]), animationColorByte(values[1]),
                     animationColorByte(values[2]));
}

double limitAnimationValue(double v, double lo, double hi) noexcept {
    // Negated to catch NaN, which a plain v < lo would let through.
    if (!(v > lo)) {
        return lo;
    }
    return v > hi ? hi : v;
}
