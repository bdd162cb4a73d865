#pragma once
// The rounded box of the add-rounded-box dialog: six flat faces, twelve edge
// strips (quarter cylinders) and eight corner patches (sphere octants) of one
// radius, centred on the origin with its edges along the axes.

#include "commands/solids/QxSolidPlacement.h"

#include <cstdint>

struct QxRoundedBoxValues {
    float sizeX = 20.0f;
    float sizeY = 20.0f;
    float sizeZ = 20.0f;
    float radius = 2.5f;
    std::int32_t countX = 1;
    std::int32_t countY = 1;
    std::int32_t countZ = 1;
    std::int32_t roundingCount = 4;  // nr, cells across a quarter circle
};

// Lowers the radius silently to half the smallest size (single precision).
void limitRoundedBoxRadius(QxRoundedBoxValues& values);

QxPlacedFaces makeRoundedBoxFaces(const QxRoundedBoxValues& values, const Qx3DTMatrix& m);
QxTriangleCorners makeRoundedBoxTriangles(const QxRoundedBoxValues& values, const Qx3DTMatrix& m);
std::uint64_t roundedBoxFaceCount(const QxRoundedBoxValues& values, QxAddOutputType output);
