#pragma once
// Building new meshes out of parts of a triangle mesh: detaching the selected
// triangles (with the record that puts them back) and splitting a mesh into
// its edge-connected pieces.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFacesUndoRecord.h"

#include <memory>
#include <vector>

class QxTriangleMeshFigure;

// Copies the selected triangles (corners 0, 1, 2, merged within 1e-05) in
// triangle order into a new mesh, whose topology is then built, and lists the
// indices of those the new mesh accepted. Then removes every selected
// triangle from the figure's mesh (which must be `source`) through a removal
// record (no vertex split) and rebuilds the source's topology. Null, with
// nothing created or changed, when the selection has not one bit per triangle
// or no bit is set.
std::unique_ptr<QxTriangleMeshFacesUndoRecord>
detachSelectedTriangles(QxTriangleMesh& source, std::unique_ptr<QxTriangleMesh>& newMesh,
                        std::vector<int>& indices, const std::vector<bool>& selection,
                        QxTriangleMeshFigure& figure);

// One new mesh per piece of triangles joined through shared edges, in the
// order of each piece's lowest triangle; within a piece the triangles follow
// a depth-first walk. Per new mesh the source indices of the triangles it
// accepted (merge tolerance 1e-05); a piece of which no triangle could be
// added makes no mesh. Pieces that touch at a vertex only stay apart. The
// source is not changed (its tags are used while the call runs).
void splitMeshByConnectivity(const QxTriangleMesh& source,
                             std::vector<std::unique_ptr<QxTriangleMesh>>& meshes,
                             std::vector<std::vector<int>>& indices);
