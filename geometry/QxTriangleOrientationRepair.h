#pragma once
// Repair of a planar triangulation whose triangles were chosen on rounded
// coordinates (the Delaunay step's integer grid): nearly collinear corners can
// come out zero-area or clockwise on the real coordinates.

#include "geometry/QxVectors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Makes every triangle from position `first` on counter-clockwise by the
// exact test on `points`: a zero-area or clockwise triangle whose longest edge
// lies on the triangulation's border is dropped (it covers nothing), any other
// is flipped with its neighbour across that edge, until none is left or a
// bound on the steps is reached. Triangles keep their order, dropped ones
// close up; nothing changes when every triangle is counter-clockwise already.
// Returns the number of triangles dropped or flipped.
std::size_t repairTriangleOrientation(std::vector<std::array<std::int32_t, 3>>& triangles,
                                      std::size_t first, const std::vector<Qx2DVector>& points);
