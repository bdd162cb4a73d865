#pragma once
// Noding of planar segments: the constrained triangulation needs segments that
// meet only at shared end points, so segments are split where they cross,
// where an end of one lies inside another and where collinear ones overlap.
// The tolerances suit the trimmed-surface tessellation's normalised parameter
// plane, about 100 units across.

#include "geometry/QxVectors.h"

#include <cstdint>
#include <vector>

// The parameters of the crossing A + s (B - A) = C + t (D - C); false, the
// outputs untouched, when |det| < 1e-14 (parallel or degenerate lines).
bool intersectLines2D(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                      const Qx2DVector& d, double& s, double& t);

// Splits segment i (points[starts[i]] -> points[ends[i]]) at every crossing
// strictly inside it (parameter window 1e-4 ... 0.9999; the other segment may
// be touched at its ends within 1e-4), and, for parallel segments, at the ends
// of the other segment lying on its line within 1e-6. Split parameters closer
// than 1e-6 to each other, to 0 or to 1 are ignored. A split segment ends at
// its first new point and the pieces follow it at the end of the lists; every
// piece and every split segment gets the id -2. When anything was examined for
// splitting, points closer than 0.01 are then merged and segments whose ends
// merged are dropped. Without any crossing, touch or overlap the lists stay
// unchanged. Every segment index must name a point.
void nodePlanarSegments(std::vector<Qx2DVector>& points, std::vector<std::int32_t>& starts,
                        std::vector<std::int32_t>& ends, std::vector<std::int32_t>& ids);
