#pragma once
// Converters that turn a curved or generated figure into a new triangle-mesh
// figure with the source's material and texture coordinates for every texture
// kind it places, and the two axis permutations of the exchange writers.
// A converter never changes its source; the caller owns the result.

#include "geometry/Qx3DTMatrix.h"

#include <memory>

class QxHeightFieldFigure;
class QxNurbsSurfaceFigure;
class QxTriangleMeshFigure;

// x' = z, y' = x, z' = y: a Y-up scene in Z-up coordinates.
Qx3DTMatrix& makeYUpToZUpMatrix(Qx3DTMatrix& m);
// The inverse: x' = y, y' = z, z' = x.
Qx3DTMatrix& makeZUpToYUpMatrix(Qx3DTMatrix& m);

// uDivisions and vDivisions are samples per knot span. A trimmed surface uses
// its tessellation; null when that has no triangles.
std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromSurface(QxNurbsSurfaceFigure& surface,
                                                                int uDivisions, int vDivisions);
// Two triangles per grid cell; a grid of one row or column gives no triangle.
std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromHeightField(const QxHeightFieldFigure& field);
