/*
 * Moves the parameters between their struct and a packed byte block at fixed offsets. Reader and
 * writer repeat the same offsets, so a change to one must be made in the other, and stored blocks
 * depend on them.
 */
#include "FuncMaterials/nebulo/core/QxVaporParams.h"

#include <cmath>

namespace vapor {

QxVaporParams readVaporParams(const void* data, std::int32_t size) {
    QxVaporParams p;
    const QxBlockReader in(data, size);
    if (!in.covers(vaporFirstGroupSize)) {
        return p;
    }
    for (int i = 0; i < 3; ++i) {
        // Held to the colour's range 0..1: a damaged component would
        // otherwise scale the gathered light without bound.
        p.color[i] = std::fmin(std::fmax(in.floatAt(4 * i, p.color[i]), 0.0f), 1.0f);
    }
    p.opacityChange = in.floatAt(12, p.opacityChange);
    p.lightInfluence = in.floatAt(16, p.lightInfluence);
    p.stepLength = in.floatAt(20, p.stepLength);
    p.frequency = in.floatAt(24, p.frequency);
    p.strength = in.floatAt(28, p.strength);
    p.layers = in.uint32At(32);
    p.top = in.floatAt(36, p.top);
    p.bottom = in.floatAt(40, p.bottom);
    p.castsShadow = in.byteAt(44);
    if (in.covers(vaporBlockSize)) {
        // Offsets 45, 49 and 53: the single byte at 44 leaves these floats unaligned, so they are
        // reached by byte offset and not by laying a struct over the block.
        for (int i = 0; i < 3; ++i) {
            p.reference[i] = in.floatAt(45 + 4 * i, p.reference[i]);
        }
    }
    return p;
}

// The writer's buffer must hold at least 57 bytes, since the last float ends there.
void writeVaporParams(const QxVaporParams& p, QxBlockWriter& out) {
    for (int i = 0; i < 3; ++i) {
        out.putFloat(4 * i, p.color[i]);
    }
    out.putFloat(12, p.opacityChange);
    out.putFloat(16, p.lightInfluence);
    out.putFloat(20, p.stepLength);
    out.putFloat(24, p.frequency);
    out.putFloat(28, p.strength);
    out.putUInt32(32, p.layers);
    out.putFloat(36, p.top);
    out.putFloat(40, p.bottom);
    out.putByte(44, p.castsShadow);
    for (int i = 0; i < 3; ++i) {
        out.putFloat(45 + 4 * i, p.reference[i]);
    }
}

} // namespace vapor
