#pragma once
// The cloth's parameter block: 6 bytes, packed little-endian.
//   0  float  gloss width m (default 0.46)
//   4  byte   use the ambient term (not 0 = on, default 1)
//   5  byte   use the diffuse term (not 0 = on, default 1)
// A block under 6 bytes reads as all defaults.

#include "FuncMaterials/frame/QxParameterBlock.h"

#include <cstdint>

namespace cloth {

inline constexpr std::int32_t clothBlockSize = 6;

struct QxClothParams {
    float glossWidth = 0.46f;
    bool useAmbient = true;
    bool useDiffuse = true;
};

// Never reads past `size`; a non-finite gloss width reads as its default.
QxClothParams readClothBlock(const void* block, std::int32_t size);

// Writes every field of the current layout.
void writeClothBlock(const QxClothParams& params, QxBlockWriter& out);

} // namespace cloth
