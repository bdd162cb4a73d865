#pragma once
// The divided rectangle of the add-plane dialog: in z = 0 around its centre,
// facing +z. The four corners are formed around the typed centre and placed by
// M · T(−centre), so that the plane turns about its own centre.

#include "commands/solids/QxSolidPlacement.h"

#include <cstdint>

struct QxPlaneValues {
    float centreX = 0.0f;
    float centreY = 0.0f;
    float centreZ = 0.0f;
    float width = 20.0f;   // w, along x
    float length = 20.0f;  // d, along y
    std::uint32_t acrossCount = 1;  // S, columns along x
    std::uint32_t downCount = 1;    // U, rows along y
};

// Raises counts of 0 to 1 (their reciprocals would make the points infinite).
void raisePlaneCounts(QxPlaneValues& values);

// The grid as numbered vertices, row by row, without merging.
QxIndexedFaces makePlaneFaces(const QxPlaneValues& values, const Qx3DTMatrix& m);
QxTriangleCorners makePlaneTriangles(const QxPlaneValues& values, const Qx3DTMatrix& m);
std::uint64_t planeFaceCount(const QxPlaneValues& values, QxAddOutputType output);
