#pragma once
// The wood's shading entry points on the host's records: the grain colour
// blended over the surface, relief by tilting the normal, and relief by
// moving vertices.

#include "interfaces/QxPluginRecords.h"

#include <cstdint>

namespace wood {

void shadeWoodCrossMaterial(QxCrossMaterialRecord& record);
void shadeWoodLightCross(QxLightCrossRecord& record);
void displaceWoodPoint(QxDisplacementRecord& record);

// True exactly when the block holds the relief kind and it is 1 (the
// relief-on byte is not consulted).
bool isWoodDisplacement(const void* block, std::int32_t size);

} // namespace wood
