#pragma once
// The cut of the slit: a triangle mesh or a subdivision surface's control
// mesh opened along chosen edges, with the vertices split by the cut pushed
// apart by a gap. Each split vertex's copies form one chain; every copy
// moves by the gap across the cut, away from the other side, in the plane
// of its own fan of faces.

#include "geometry/Qx3DPoint.h"

#include <vector>

class QxModelFigure;
class QxTriangleMesh;
class QxSDivSurfaceMesh;

// Gaps below this open nothing.
inline constexpr double slitMinimumGap = 1e-6;

// Opens the figure (a triangle mesh by edge indices, a subdivision surface
// by half-edge positions) along the edges and moves the copies apart by
// `gap`; the figure's shape is refreshed. False, with nothing changed, for
// another figure type or when the cut refuses the edges.
bool slitFigure(QxModelFigure& figure, const std::vector<int>& edgeIds, double gap);

// The edges around vertex `vertex` of the triangle mesh, each once, in the
// order of collectVertexEdgeRing; the count is the vertex's valence, one
// more than its face count on a border.
std::size_t countVertexEdges(QxTriangleMesh& mesh, int vertex);
// Whether the triangle-mesh vertex lies on an open edge.
bool isTriangleMeshBorderVertex(QxTriangleMesh& mesh, int vertex);
