#pragma once
// The disc of the add dialog "円盤の追加": the plane z = 0 divided around its
// centre and in rings from the centre outwards. Its subdivision surface lists
// its vertices itself and closes the seam by index; its triangle mesh closes
// the seam by merging.

#include "commands/QxAddFigureRoads.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>
#include <vector>

struct QxDiscShape {
    float centreX = 0.0f;
    float centreY = 0.0f;
    float centreZ = 0.0f;
    float radius = 10.0f;
    std::int32_t around = 20;  // n, at least 3
    std::int32_t rings = 1;    // k, at least 1
};

// Counts typed below their minimums and confirmed with Enter become the
// minimums (3 around, 1 ring), as leaving the fields would make them.
void raiseDiscCountsToMinimums(QxDiscShape& shape);

std::uint64_t discFaceCount(const QxDiscShape& shape, QxAddOutputType type);

// `placement` is U × T(centre) × Rz × Ry × Rx; the disc's points are formed
// around the centre and placed by placement × T(−centre). Counts must be at
// their minimums at least.
QxIndexedFaces buildDiscSubdivisionFaces(const QxDiscShape& shape, const Qx3DTMatrix& placement);
// Three corners per triangle.
std::vector<Qx3DPoint> buildDiscTriangles(const QxDiscShape& shape, const Qx3DTMatrix& placement);
