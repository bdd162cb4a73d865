#pragma once
// The rounded cone of the add dialog "角丸円錐の追加": a cone standing on its
// base (origin at the base centre), its base rim rounded by an arc and its tip
// by a spherical cap of one radius, swept around the z axis.

#include "commands/QxSolidFaceSink.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>

struct QxRoundedConeShape {
    float radius = 10.0f;        // R, of the base
    float height = 20.0f;        // H, base to the sharp apex
    float rounding = 2.5f;       // r
    std::int32_t around = 12;    // n
    std::int32_t roundingCount = 4;  // Nk
    std::uint32_t along = 1;     // Nv
    std::uint32_t rings = 1;     // Nr
};

// The radius of the circle inscribed in the cone's section through the axis,
// H − (H² + R² − L·R) / H with L = √(H² + R²), in single precision.
float roundedConeRoundingLimit(float radius, float height);

// R and H below their minimum of 1e-6 (typed and confirmed with Enter) would
// leave the profile undefined; they become 1e-6, as leaving the fields would.
void raiseRoundedConeSizesToMinimums(QxRoundedConeShape& shape);

// A rounding at or above the limit becomes the limit.
void limitRoundedConeRounding(QxRoundedConeShape& shape);

std::uint64_t roundedConeFaceCount(const QxRoundedConeShape& shape, QxAddOutputType type);

// Per segment: the base disc from the rim inwards, the base rim arc, the
// slanted side from the bottom up, then the tip cap.
void buildRoundedCone(const QxRoundedConeShape& shape, const Qx3DTMatrix& placement, QxSolidFaceSink& sink);
