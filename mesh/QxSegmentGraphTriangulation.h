#pragma once
// Triangulation of a planar segment graph (the pieces of a triangle cut by
// chords): every face of the graph becomes triangles turning counter-clockwise
// around the plane's normal, and each triangle side reports the user value of
// the graph segment it lies on (-1 for segments added here).

#include "figures/trimesh/QxSegmentGraph.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"

#include <cstdint>
#include <vector>

// Closes every face of the graph with diagonals, then emits each triangle
// once. normal need not be unit length. Appends to the four lists: the
// triangles and, per triangle, the user values of its sides corner 0 -> 1
// (tagsA), 1 -> 2 (tagsB) and 2 -> 0 (tagsC). The graph keeps the diagonals
// (user value -1) and every vertex's segments come back in angular order.
// Reflex corners, corners flatter than 5e-8 and corners with a side shorter
// than 5e-5 are not closed; a face that cannot be closed gives no triangle.
void triangulateSegmentGraph(const Qx3DPoint& normal, QxSegmentGraph& graph,
                             std::vector<Qx3DTriangle>& triangles, std::vector<std::int32_t>& tagsA,
                             std::vector<std::int32_t>& tagsB, std::vector<std::int32_t>& tagsC);

// The segment joining the two vertices in either direction, searched in the
// shorter incident list; null when there is none.
QxGraphSegment* findGraphEdge(const QxGraphVertex* first, const QxGraphVertex* second);
// True when the two vertices' incident lists share a segment.
bool graphVerticesAdjacent(const QxGraphVertex* first, const QxGraphVertex* second);
// Adds a segment with user value -1 from first to second, appended to both
// vertices' incident lists; null when the graph refuses it (coinciding ends).
QxGraphSegment* addGraphDiagonal(QxSegmentGraph& graph, QxGraphVertex* first,
                                 QxGraphVertex* second);
// As addGraphDiagonal, but the segment goes into each end's incident list at
// its counter-clockwise angular position around normal, measured from the
// list's first segment.
QxGraphSegment* insertGraphEdgeSorted(QxSegmentGraph& graph, QxGraphVertex* first,
                                      QxGraphVertex* second, const Qx3DPoint& normal);
