/*
 * Maps a DXF colour number to a fixed RGB value, then packs that value into the integer by which
 * the batch finds or makes the material.
 */
#include "exchange/dxf/QxDxfColors.h"

#include "document/QxNativeFileContext.h"
#include "exchange/dxf/QxDxfReadState.h"

QxDxfRgb dxfColorToRgb(int number) {
    switch (number) {
    case 1:
    case 10: return {255, 0, 0};
    case 2: return {255, 255, 0};
    case 3: return {0, 255, 0};
    case 4: return {0, 255, 255};
    case 5: return {0, 0, 255};
    case 6: return {255, 0, 255};
    case 8: return {128, 128, 128};
    case 9: return {192, 192, 192};
    case 11: return {255, 127, 127};
    case 12: return {204, 0, 0};
    case 13: return {204, 102, 102};
    case 14: return {153, 0, 0};
    case 15: return {153, 76, 76};
    case 16: return {127, 0, 0};
    default: return {255, 255, 255};
    }
}

QxMaterial* getDxfColorMaterial(int number, QxDxfReadState& state) {
    if (number <= 0)
        return state.defaultMaterial();
    const QxDxfRgb c = dxfColorToRgb(number);
    // Red takes the lowest byte, green the next, blue the third: number 12 is {204, 0, 0} and
    // packs to 204, number 5 is {0, 0, 255} and packs to 16711680.
    return state.batch.getMaterialByColor(std::uint32_t{c.r} + 256u * c.g + 65536u * c.b);
}
