#pragma once
// Filling of the region bounded by the closed chains of a point list (an
// outline with holes, or several outlines; not necessarily planar) with
// triangles.

#include "geometry/QxPointList.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Appends one triangle per entry to c0, c1, c2 (corner indexes into the point
// list's vertex list; nothing is cleared first) and returns true. Lists with
// more than 5 vertices whose outline, projected onto the best-fit plane, does
// not cross itself are triangulated with the outline's segments as
// constraints; the others are filled by clipping ears.
// False, with c0, c1, c2 back at their sizes on entry, when some chain is
// open, when the vertices are (nearly) collinear, when clipping stalls, or
// when `stop` (polled while clipping) is set. The point list is only read.
bool fillPolygonsWithTriangles(const QxPointList& list, std::vector<std::int32_t>& c0,
                               std::vector<std::int32_t>& c1, std::vector<std::int32_t>& c2,
                               const std::atomic<bool>* stop = nullptr);
