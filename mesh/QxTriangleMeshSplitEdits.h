#pragma once
// Triangle-mesh figure edits that hand triangles to new figures: detaching
// the selected triangles, splitting into connected parts, and the front/back
// alignment (into orientation groups, or in place). Each runs the algorithm
// of this folder inside the figure's frame, which carries the selection bits,
// texture coordinates and per-triangle materials along.

#include "figures/trimesh/QxTriangleMeshUndoRecords.h"

#include <memory>
#include <vector>

class QxMeshOrienter;
class QxTriangleMesh;
class QxTriangleMeshFigure;

// Moves the selected triangles into a new figure (the figure's attributes and
// material, the triangles' texture entries and materials) and returns the
// figure's edit record ("三角形メッシュの部分の切り離し" is the command's
// name for it). None, and no new figure, when nothing or everything is
// selected, the mesh has no triangles, or the selection does not have one bit
// per triangle.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
detachSelectedTriangles(QxTriangleMeshFigure& figure,
                        std::unique_ptr<QxTriangleMeshFigure>& newFigure);

// Appends one new figure per edge-connected part, in the order of each part's
// lowest triangle; the figure is not changed.
void splitMeshByConnectivity(QxTriangleMeshFigure& figure,
                             std::vector<std::unique_ptr<QxTriangleMeshFigure>>& out);

// Gives the orienter every triangle of the mesh in triangle order (corners as
// single-precision offsets from the minimum of the mesh's box, the triangle
// index) and marks the seams.
void feedMeshOrienter(const QxTriangleMesh& mesh, QxMeshOrienter& orienter);

// Appends one new figure per orientation group, the reversed triangles turned
// over and selected as parts; the figure is not changed.
void splitByOrientation(QxTriangleMeshFigure& figure,
                        std::vector<std::unique_ptr<QxTriangleMeshFigure>>& out);

// Rebuilds the figure's mesh with the disagreeing triangles reversed.
void alignOrientation(QxTriangleMeshFigure& figure);
