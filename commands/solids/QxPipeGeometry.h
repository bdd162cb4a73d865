#pragma once
// The thick-walled tube of the add-pipe dialog: the solid between two coaxial
// cylinders along z, its middle on the origin, with optional flat ring caps.

#include "commands/solids/QxSolidPlacement.h"

#include <cstdint>

struct QxPipeValues {
    float outerRadius = 10.0f;  // R
    float innerRadius = 5.0f;   // r
    float height = 10.0f;
    std::uint32_t aroundCount = 12;    // n, sectors
    std::uint32_t verticalCount = 1;   // v, rows of wall cells
    std::uint32_t radialCount = 1;     // c, rings of cap cells
    bool top = true;
    bool bottom = true;
};

// Raises a vertical count of 0 to 1: the caps are interpolated from the rims
// of the walls, which a count of 0 leaves undefined.
void raisePipeCounts(QxPipeValues& values);
// OK's one check; null when R > r.
const char16_t* checkPipeRadii(const QxPipeValues& values);

QxPlacedFaces makePipeFaces(const QxPipeValues& values, const Qx3DTMatrix& m);
QxTriangleCorners makePipeTriangles(const QxPipeValues& values, const Qx3DTMatrix& m);
std::uint64_t pipeFaceCount(const QxPipeValues& values, QxAddOutputType output);
