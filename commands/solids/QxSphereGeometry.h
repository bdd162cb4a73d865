#pragma once
// The sphere of the add-sphere dialog in its three division types: a
// latitude-longitude sphere, a subdivided icosahedron and a subdivided cube,
// each projected onto the sphere of the radius. Local frame: centre at the
// origin, poles on z (south pole first), longitudes from +x towards +y.

#include "commands/solids/QxSolidPlacement.h"

#include <cstdint>

enum class QxSphereDivision { latitudeLongitude = 0, icosahedron = 1, cube = 2 };

struct QxSphereValues {
    float radius = 10.0f;
    std::uint32_t verticalCount = 12;    // nv, or n of the two other types
    std::uint32_t horizontalCount = 12;  // nh, latitude-longitude only
    QxSphereDivision division = QxSphereDivision::latitudeLongitude;
};

// Faces of the subdivision road (triangles and quadrilaterals), placed by m.
QxPlacedFaces makeSphereFaces(const QxSphereValues& values, const Qx3DTMatrix& m);
// Triangles of the triangle-mesh road, placed by m.
QxTriangleCorners makeSphereTriangles(const QxSphereValues& values, const Qx3DTMatrix& m);
// The number of faces the chosen road is handed, in 64 bits.
std::uint64_t sphereFaceCount(const QxSphereValues& values, QxAddOutputType output);
// OK's check of the latitude-longitude counts (compared as unsigned); null
// when the values pass.
const char16_t* checkSphereCounts(const QxSphereValues& values);
