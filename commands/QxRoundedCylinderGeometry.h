#pragma once
// The rounded cylinder of the add dialog "角丸円柱の追加": end discs, a
// straight side and two rims rounded by quarter circles of one radius, swept
// around the z axis; the origin is the cylinder's centre.

#include "commands/QxSolidFaceSink.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>

struct QxRoundedCylinderShape {
    float radius = 10.0f;        // R
    float height = 20.0f;        // H
    float rounding = 2.5f;       // r
    std::int32_t around = 12;    // n
    std::int32_t roundingCount = 4;  // Nk
    std::uint32_t along = 1;     // Nv
    std::uint32_t rings = 1;     // Nr
};

// A rounding above the smaller of R and H / 2 is lowered to it.
void limitRoundedCylinderRounding(QxRoundedCylinderShape& shape);

std::uint64_t roundedCylinderFaceCount(const QxRoundedCylinderShape& shape, QxAddOutputType type);

// Per segment: the discs ring by ring (bottom then top cell), the side from the
// bottom up, then the rims row by row (bottom then top cell).
void buildRoundedCylinder(const QxRoundedCylinderShape& shape, const Qx3DTMatrix& placement,
                          QxSolidFaceSink& sink);
