#pragma once
// Relaxation of a mesh polygonized from the metaball field: vertices move
// towards the middle of their neighbours and back onto the iso-surface.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxMetaSurface;

// Accepted steps and halvings of one vertex's march towards the iso-surface
// before the vertex gives up and keeps its smoothed position.
inline constexpr int relaxMarchLimit = 400;
// Iterations of relaxMetaSurfaceMesh.
inline constexpr int relaxIterations = 5;

// Five times: computeRelaxOffsets, then projectRelaxedVertices with
// tol = 0.1 * the smallest voxel edge. Only vertex positions change (the
// vertices' tags are used during the call and left 0). The mesh's topology
// must be built.
void relaxMetaSurfaceMesh(QxTriangleMesh& mesh, const QxMetaSurface& field);

// Per vertex (list order) half the way to the angle-weighted mean of the
// midpoints of its neighbouring ring pairs; zero for a vertex without
// triangles or whose ring starts with a border edge. `offsets` is resized.
void computeRelaxOffsets(QxTriangleMesh& mesh, std::vector<Qx3DPoint>& offsets);

// Moves every vertex by its offset (at most tol long) to P and projects P
// onto the iso-surface along the field's gradient: by a march of steps of
// length tol to a sign change, then regula falsi to |f| < 5e-05. A vertex
// where the gradient at P is below 5e-05 stays where it was; one whose march
// or regula falsi fails takes P.
void projectRelaxedVertices(QxTriangleMesh& mesh, const QxMetaSurface& field,
                            const std::vector<Qx3DPoint>& offsets, double tol);
