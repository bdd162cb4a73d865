/*
 * Converts between the stored bytes and QxAnguletParams. Reading accepts two layouts, told apart
 * by size alone, while writing produces the current one, so an old block becomes a 26-byte one
 * once it is written back.
 */
#include "FuncMaterials/angulet/core/QxAnguletParams.h"

namespace angulet {

QxAnguletParams readAnguletParams(const void* data, std::int32_t size) {
    QxAnguletParams p;
    const QxBlockReader in(data, size);
    // Tested before the coverage check, which 8 bytes would fail and so lose their values.
    if (in.size() == static_cast<std::size_t>(anguletLegacySize)) {
        p.transparencyOn = true;
        // The old layout stores transparency: 0.25 gives an opacity of 0.75. Direction and change
        // type keep their defaults, parallel and exponential.
        p.opacity = 1.0f - in.floatAt(0, 1.0f - p.opacity);
        p.exponent = in.floatAt(4, p.exponent);
        return p;
    }
    if (!in.covers(anguletBlockSize)) {
        return p;
    }
    p.colorOn = in.byteAt(0) != 0;
    p.emissionOn = in.byteAt(1) != 0;
    p.reflectanceOn = in.byteAt(2) != 0;
    p.transparencyOn = in.byteAt(3) != 0;
    p.color = in.colorAt(4);
    p.emission = in.colorAt(8);
    p.reflectance = in.floatAt(12, p.reflectance);
    p.opacity = in.floatAt(16, p.opacity);
    p.direction = in.byteAt(20);
    p.changeType = in.byteAt(21);
    // Offset 22 follows two single bytes, so this float is not aligned; it ends the block at 26.
    p.exponent = in.floatAt(22, p.exponent);
    return p;
}

void writeAnguletParams(const QxAnguletParams& p, QxBlockWriter& out) {
    out.putByte(0, p.colorOn ? 1 : 0);
    out.putByte(1, p.emissionOn ? 1 : 0);
    out.putByte(2, p.reflectanceOn ? 1 : 0);
    out.putByte(3, p.transparencyOn ? 1 : 0);
    out.putColor(4, p.color);
    out.putColor(8, p.emission);
    out.putFloat(12, p.reflectance);
    out.putFloat(16, p.opacity);
    out.putByte(20, p.direction);
    out.putByte(21, p.changeType);
    out.putFloat(22, p.exponent);
}

} // namespace angulet
