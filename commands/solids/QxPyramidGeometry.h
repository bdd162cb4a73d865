#pragma once
// The right pyramid of the add-pyramid dialog: a rectangular base in z = 0
// centred on the origin, the apex at (0, 0, h). Only the four base corners and
// the apex are placed; every other point is interpolated between placed ones.

#include "commands/solids/QxSolidPlacement.h"

#include <cstdint>

struct QxPyramidValues {
    float width = 10.0f;   // along x
    float depth = 10.0f;   // along y
    float height = 10.0f;  // along z
    std::uint32_t verticalCount = 1;  // m, rows from the base to the apex
    std::uint32_t baseCount = 1;      // n, cells along each base edge
    bool base = true;
};

QxPlacedFaces makePyramidFaces(const QxPyramidValues& values, const Qx3DTMatrix& m);
QxTriangleCorners makePyramidTriangles(const QxPyramidValues& values, const Qx3DTMatrix& m);
std::uint64_t pyramidFaceCount(const QxPyramidValues& values, QxAddOutputType output);
