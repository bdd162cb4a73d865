#pragma once
// Figure-level entry points of the bevel and the border extrusion: each plugs
// its mesh algorithm into the triangle-mesh figure's framing, which carries
// the selection, texture coordinates and per-triangle materials along.

#include "geometry/Qx3DPoint.h"

#include <memory>
#include <vector>

class QxTriangleMeshEditUndoRecord;
class QxTriangleMeshFigure;

// Bevels the figure's selected triangles (all of them when the selection has
// no bits) with the inward and upward amounts, the section index (0 "直線",
// 1 "円弧（凸）", 2 "円弧（凹）", 3 "段") and the division count. True: the top
// and wall figures were appended to newFigures (in that order), and the figure
// lost its selection, texture coordinates, per-triangle materials and smooth
// shading. False, with nothing changed, when the bevel refuses (see
// bevelTriangles) or the section index is not 0..3. The caller (command
// "べベル") makes the figure's undo record beforehand (makeCornerCutRecord).
bool bevelMeshTriangles(QxTriangleMeshFigure& figure,
                        std::vector<std::unique_ptr<QxTriangleMeshFigure>>& newFigures,
                        double inward, double upward, int sectionIndex, unsigned divisions);

// Extrudes the chosen border edges of the figure's mesh by `layers` rows
// (extrudeBorderEdges, whose outputs are passed through) inside the figure's
// edit record: attribute, texture, material (when present) and shape backups
// taken before; texture and material lists of the old length and a non-empty
// selection grow with empty slots. Null when the figure has no mesh.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
extendEdgesWithUndo(QxTriangleMeshFigure& figure, std::vector<int>& newVertices,
                    std::vector<double>& fractions, std::vector<Qx3DPoint>& directions,
                    std::vector<int>& newBorderEdges, std::vector<int>& borderVertexA,
                    std::vector<int>& borderVertexB, const std::vector<int>& edges,
                    unsigned layers);
