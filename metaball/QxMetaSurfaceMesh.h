#pragma once
// The triangle mesh of the polygonized metaball surface (before relaxation):
// polygon corners that lie within a tolerance of an earlier corner on every
// axis become that corner's vertex, and every polygon becomes a fan of
// triangles from its first corner, which keeps its winding.

#include "figures/trimesh/QxTriangleMesh.h"

#include <memory>
#include <vector>

class QxMetaPolygon;

// Built through the indexed mesh build, sharing edges as addTriangle does.
// Where a vertex's faces are not one fan (addTriangle would give each fan its
// own vertex) the mesh is built triangle by triangle instead; `indexed`
// (optional) tells which build made it. The topology is built and the mesh
// locked; it has no faces when every triangle was degenerate.
std::unique_ptr<QxTriangleMeshShape>
makeMetaSurfaceMesh(const std::vector<const QxMetaPolygon*>& polygons, double mergeTolerance,
                    bool* indexed = nullptr);

// The same mesh from addTriangle, one triangle at a time, and buildTopology.
std::unique_ptr<QxTriangleMeshShape>
makeMetaSurfaceMeshByTriangles(const std::vector<const QxMetaPolygon*>& polygons,
                               double mergeTolerance);
