#include "render/QxFloatColor.h"

namespace {
// 1/255 as the renderer has always used it.
constexpr float byteScale = 0.003921569f;
} // namespace

QxFloatColor::QxFloatColor(const std::uint8_t* bytes)
    : red(bytes[0] * byteScale), green(bytes[1] * byteScale), blue(bytes[2] * byteScale) {}
