#pragma once
// DXF colour numbers: the RGB colour of a number and the material figures of
// that colour get.

#include <cstdint>

class QxMaterial;
class QxDxfReadState;

struct QxDxfRgb {
    std::uint8_t r = 255, g = 255, b = 255;
};

// The colours of numbers 1 to 16 (10 repeats 1); white for every other.
QxDxfRgb dxfColorToRgb(int number);

// Number ≤ 0 (by block, or an off layer's negative number): the document's
// first material. Otherwise the colour's material named "赤R緑G青B", found
// among the document's and the batch's materials or made in the batch.
QxMaterial* getDxfColorMaterial(int number, QxDxfReadState& state);
