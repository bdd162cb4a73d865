/*
 * Decodes and encodes the cloth's 6-byte block; reader and writer share the offsets 0, 4 and 5, so
 * a layout change must touch both together with clothBlockSize.
 */
#include "FuncMaterials/cloth/core/QxClothBlock.h"

namespace cloth {

QxClothParams readClothBlock(const void* block, std::int32_t size) {
    QxClothParams p;
    const QxBlockReader in(block, size);
    if (!in.covers(clothBlockSize)) {
        return p;
    }
    p.glossWidth = in.floatAt(0, p.glossWidth);
    p.useAmbient = in.byteAt(4) != 0;
    p.useDiffuse = in.byteAt(5) != 0;
    return p;
}

void writeClothBlock(const QxClothParams& p, QxBlockWriter& out) {
    out.putFloat(0, p.glossWidth);
    out.putByte(4, p.useAmbient ? 1 : 0);
    out.putByte(5, p.useDiffuse ? 1 : 0);
}

} // namespace cloth
