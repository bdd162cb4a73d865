#pragma once
// The triangle-mesh figure's edits that rebuild its mesh through the
// subdivision, corner-cut and offset-shell algorithms: each chooses the
// triangles, frames the change for undo and carries the figure's per-triangle
// data (selection bits, texture lists, per-triangle materials) over.

#include "geometry/Qx3DPoint.h"

#include <memory>
#include <vector>

class QxTriangleMeshEditUndoRecord;
class QxTriangleMeshFigure;

// Divides the selected triangles (all when the figure itself is selected);
// pieces inherit their source's material and selection bit and get its
// texture coordinates interpolated. None when nothing is selected or the
// selection does not have one bit per triangle (figure not selected).
std::unique_ptr<QxTriangleMeshEditUndoRecord>
subdivideSelectedTriangles(QxTriangleMeshFigure& figure, bool approximateSurface,
                           bool alsoNeighbours, double angle);

// Cuts the corners of the selected triangles (all when the figure is
// selected). The caller makes the undo record beforehand (makeCornerCutRecord).
// Texture coordinates and per-triangle materials are dropped. False, changing
// nothing, when nothing is selected or the selection has a bit count other
// than the triangle count.
bool cutMeshCorners(QxTriangleMeshFigure& figure);

// Thickens the figure's surface into a shell with walls of `layers` rows; the
// lists (emptied first) tell the thickness tool which vertices to move, along
// which unit direction and by which share of the thickness. None, changing
// nothing, for layers < 1 or a figure without triangles.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
giveMeshThicknessWithUndo(QxTriangleMeshFigure& figure, std::vector<int>& vertexIndices,
                          std::vector<Qx3DPoint>& directions, std::vector<double>& weights,
                          int layers);

// Detaches the selected triangles as a layer of their own joined to the rest by
// walls of `layers` rows, for the partial push tool; lists as above. The
// selection marks the lifted triangles afterwards. None, changing nothing, for
// layers < 1, a figure without triangles or a selection without one bit per
// triangle.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
pushMeshPartWithUndo(QxTriangleMeshFigure& figure, std::vector<int>& vertexIndices,
                     std::vector<Qx3DPoint>& directions, std::vector<double>& weights, int layers);
