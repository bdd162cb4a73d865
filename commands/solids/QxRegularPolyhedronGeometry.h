#pragma once
// The five regular polyhedra of the add-regular-polyhedron dialog, each in its
// resting orientation, fitted by one uniform scale into the box of the typed
// sizes with its bounding-box centre on the placement's origin.

#include "commands/solids/QxSolidPlacement.h"

#include <string>

enum class QxPolyhedronKind { tetrahedron = 0, cube = 1, octahedron = 2, dodecahedron = 3, icosahedron = 4 };

struct QxRegularPolyhedronValues {
    float sizeX = 20.0f;
    float sizeY = 20.0f;
    float sizeZ = 20.0f;
    QxPolyhedronKind kind = QxPolyhedronKind::dodecahedron;
};

// The model solid placed by m (the scale and the centring applied first), in
// the numbering of the subdivision road, faces unsplit (pentagons included).
QxIndexedFaces makeRegularPolyhedronFaces(const QxRegularPolyhedronValues& values, const Qx3DTMatrix& m);
// The triangles of the triangle-mesh road, in the numbering of that road.
QxTriangleCorners makeRegularPolyhedronTriangles(const QxRegularPolyhedronValues& values, const Qx3DTMatrix& m);
// "正4面体の追加" … "正20面体の追加".
std::u16string regularPolyhedronUndoName(QxPolyhedronKind kind);

// The triangle mesh's smoothing angle: every face shows flat.
inline constexpr double regularPolyhedronSmoothingAngle = 1.0;
