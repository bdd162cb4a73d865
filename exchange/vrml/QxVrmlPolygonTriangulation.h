#pragma once
// Cuts one closed polygon in space (an Extrusion cap) into triangles.

#include "geometry/QxPolygonOutline.h"

#include <cstdint>
#include <vector>

// Appends one entry per triangle to first, second and third: positions of the
// corners in the outline's vertex list. The polygon is projected onto its
// best-fit plane; from six corners on, a polygon that does not cross itself
// goes to the constrained triangulation, everything else is cut by clipping
// ears. False, appending nothing, for an outline that is not one closed loop;
// false, keeping the triangles made, when only collinear corners are left.
// The outline is not changed.
bool triangulateVrmlPolygon(const QxPolygonOutline& outline, std::vector<std::int32_t>& first,
                            std::vector<std::int32_t>& second, std::vector<std::int32_t>& third);
