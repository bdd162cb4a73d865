#pragma once
// Planar map of line segments: vertices at the distinct end points (ends
// closer than geometricTolerance on both axes are one vertex), one twin pair
// of edges per segment, edges ordered by angle around every vertex, and one
// face per boundary cycle. Segments must not cross except at shared ends.

#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxVectors.h"

#include <cstdint>
#include <vector>

// Appends the map of the segments starts[k] -> ends[k] to `map` (normally
// empty). Degenerate segments and segments joining two vertices that are
// already joined are dropped. False when the arrays differ in length or are
// empty.
bool buildPlanarMap(QxMeshTopology2D& map, const std::vector<Qx2DVector>& starts,
                    const std::vector<Qx2DVector>& ends);

// Appends the position of every vertex, in list order.
void collectPlanarMapPoints(const QxMeshTopology2D& map, std::vector<Qx2DVector>& output);

// Numbers the vertices 0, 1, 2 ... in list order (writing their index), then
// replaces `output` by one list of corner indices per face, in face order,
// following each face's cycle from its first edge.
void collectPlanarMapFaces(QxMeshTopology2D& map, std::vector<std::vector<std::int32_t>>& output);
