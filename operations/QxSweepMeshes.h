#pragma once
// Pieces the sweeps share when they build triangle meshes: the corner merge
// of new triangles, the figure taking a new mesh, the outline caps and the
// outward orientation of closed results.

#include "geometry/Qx3DPoint.h"

#include <memory>

class QxMaterial;
class QxPointList;
class QxTriangleMesh;
class QxTriangleMeshFigure;

// Corners closer than 1e-5 share a vertex.
void addSweepTriangle(QxTriangleMesh& mesh, const Qx3DPoint& a, const Qx3DPoint& b,
                      const Qx3DPoint& c);
// The outline's triangles, turned over when `reversed`; nothing when the
// outline cannot be filled.
void addSweepCap(QxTriangleMesh& mesh, const QxPointList& outline, bool reversed);
// A figure with smooth shading off and the material, owning the mesh.
std::unique_ptr<QxTriangleMeshFigure> sweepMeshFigure(std::unique_ptr<QxTriangleMesh> mesh,
                                                      QxMaterial* material);
// A polyline sweep's finish: a closed outline that should have closed the
// mesh but did not gets its faces aligned; a closed mesh of negative volume
// is turned over, so closed results face outward.
void finishSweptMesh(QxTriangleMeshFigure& figure, bool alignWhenOpen);
