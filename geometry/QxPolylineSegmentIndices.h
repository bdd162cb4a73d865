#pragma once
// The start and end vertex numbers of every segment of a point list, the
// vertices numbered by their position in its vertex list.

#include "geometry/QxPointList.h"

#include <cstdint>
#include <vector>

// Both lists are cleared first and get one entry per segment, in segment
// order. The vertices' scratch values are the same afterwards as before.
void getPolylineSegmentIndices(QxPointList& list, std::vector<std::uint32_t>& starts,
                               std::vector<std::uint32_t>& ends);
