#pragma once
// The box query over a point index that the weld of appended subdivision
// meshes uses to find coincident open edges.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxPointIndex.h"

#include <vector>

// Appends the value of every entry whose point lies in the cube centre ±
// radius (bounds included), in ascending order of the coordinate along the
// index's axis of largest extent; true when at least one was appended.
bool findPointsInBox(std::vector<QxPointIndexValue>& out, double radius, const Qx3DPoint& centre,
                     const QxPointIndex& index);
