/*
 * Turns the packed block into QxWoodParams and back, field by field at fixed byte offsets, which
 * both functions must keep the same.
 */
#include "FuncMaterials/wood/core/QxWoodBlock.h"

namespace wood {

QxWoodParams readWoodBlock(const void* block, std::int32_t size) {
    QxWoodParams p;
    const QxBlockReader in(block, size);
    // p starts with the defaults, and each check leaves the later groups at them: a block of 35
    // bytes gives its profile, but relief stays off with depth 1.
    if (!in.covers(woodFirstGroupEnd)) {
        return p;
    }
    p.direction = in.byteAt(0);
    p.color = in.colorAt(1);
    p.mix = in.floatAt(5, p.mix);
    p.size = in.floatAt(9, p.size);
    p.turbulence = in.floatAt(13, p.turbulence);
    p.turbulenceSize = in.floatAt(17, p.turbulenceSize);
    p.offset1 = in.floatAt(21, p.offset1);
    p.offset2 = in.floatAt(25, p.offset2);
    if (!in.covers(33)) {
        return p;
    }
    // Not limited here; woodValue returns 0 for a profile above 2.
    p.profile = in.uint32At(29);
    if (!in.covers(38)) {
        return p;
    }
    p.reliefOn = in.byteAt(33);
    p.depth = in.floatAt(34, p.depth);
    if (!in.covers(39)) {
        return p;
    }
    p.reliefKind = in.byteAt(38);
    return p;
}

// The writer needs room for 39 bytes, as the last one goes to offset 38.
void writeWoodBlock(const QxWoodParams& p, QxBlockWriter& out) {
    out.putByte(0, p.direction);
    out.putColor(1, p.color);
    out.putFloat(5, p.mix);
    out.putFloat(9, p.size);
    out.putFloat(13, p.turbulence);
    out.putFloat(17, p.turbulenceSize);
    out.putFloat(21, p.offset1);
    out.putFloat(25, p.offset2);
    out.putUInt32(29, p.profile);
    out.putByte(33, p.reliefOn);
    out.putFloat(34, p.depth);
    out.putByte(38, p.reliefKind);
}

} // namespace wood
